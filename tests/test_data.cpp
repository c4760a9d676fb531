/*
 * Checks how ElvaneData is loaded, indexed and validated. Most tests start from complete(), the
 * smallest data that passes, and change one thing in it, so that a refusal can be traced to that
 * change. They hand the JSON straight to fromJson(), which returns nothing and fills in an error
 * text when it refuses. One test goes through load() to check that the instance is shared, and the
 * last one holds the installed file to stricter rules than the loader does.
 */
#include "engine/elvane_data.h"
#include "figure_rows.h"
#include "test_app.h"

#include "json_compare.h"
#include <QSet>

#include <QTest>

using namespace elvane;

namespace {

class CountingAssets final : public AssetReader {
public:
    // Mutable because read() is const in the interface and still has to count.
    mutable int reads = 0;
    std::optional<QByteArray> read(const QString& path) const override
    {
        ++reads;
        return ResourceAssets().read(path);
    }
};

Json parse(const char* text)
{
    return Json::parse(text);
}

// The least a data file needs: a figure for each of the sixteen patterns, three cards with
// tones and three positions.
Json complete()
{
    Json figures = Json::array();
    // Each figure is named after its own row key, such as "1,1,1,1", so a lookup shows which
    // record it returned.
    for (int code = 0; code < 16; ++code)
        figures.push_back(Json { { "rows", figureRows(code).rows }, { "name", figureRows(code).key } });
    Json cards = Json::array();
    for (int tone : { 1, 0, -1 })
        cards.push_back(Json { { "name", "Card" }, { "tone", tone } });
    return Json { { "tarot", { { "cards", cards }, { "positions", { "Situation", "Advice", "Outcome" } } } },
        { "ramal", { { "figures", figures } } } };
}

// complete() with the member at `path` (a JSON pointer) replaced, or removed when `value` is
// null.
QByteArray completeWith(const char* path, std::optional<Json> value)
{
    Json data = complete();
    const Json::json_pointer pointer(path);
    // A value is written at the pointer itself, whereas removal has to go through the parent. An
    // array is erased by index and an object by key, so the last part of the pointer is turned
    // into a number for arrays: "/ramal/figures/6" erases element 6 of the figures and leaves
    // fifteen.
    if (value)
        data[pointer] = *value;
    else if (Json& parent = data[pointer.parent_pointer()]; parent.is_array())
        parent.erase(std::stoul(pointer.back()));
    else
        parent.erase(pointer.back());
    return QByteArray::fromStdString(data.dump());
}

} // namespace

class TestData : public QObject {
    Q_OBJECT

private slots:
    void loadReadsTheFileOnceAndSharesTheInstance()
    {
        testing::TestApp app({ .loadData = false }); // the loaded data belongs to the app
        CountingAssets assets;
        const auto first = QCoro::waitFor(ElvaneData::load(assets));
        const auto second = QCoro::waitFor(ElvaneData::load(assets));
        QVERIFY(first.data);
        // The addresses are compared, not the contents, since a second parse of the same file
        // would have equal contents.
        QCOMPARE(first.data.get(), second.data.get());
        QCOMPARE(assets.reads, 1);
        QCOMPARE(app->dataOrNull().get(), first.data.get());
    }

    void indexesFiguresByTheirRows()
    {
        Json file = complete();
        Json& figures = file["ramal"]["figures"];
        // The rows 2,1,1,2 now occur three times: here at the front, in the record from
        // complete(), and in the one added last. The last in file order must win.
        figures.insert(figures.begin(), parse(R"({"rows": [2, 1, 1, 2], "name": "first"})"));
        figures.push_back(parse(R"({"rows": [2, 1, 1, 2], "name": "later"})"));
        figures.push_back(parse(R"({"rows": [3, "x"], "name": "odd rows"})"));
        auto data = ElvaneData::fromJson(file, nullptr);
        QVERIFY(data);
        // The file holds 19 records. The three with rows 2,1,1,2 share one key, which leaves the
        // 16 patterns and "3,x". That odd key joins the row values as plain text and does not get
        // the file refused.
        QCOMPARE(data->figuresByRows.size(), size_t(17));
        QCOMPARE_JSON(data->figuresByRows.at("2,1,1,2")["name"], Json("later"));
        QCOMPARE_JSON(data->figuresByRows.at("1,1,1,1")["name"], Json("1,1,1,1"));
        QCOMPARE_JSON(data->figuresByRows.at("3,x")["name"], Json("odd rows"));
        QCOMPARE_JSON((*data->figureFor({ 2, 1, 1, 2 }))["name"], Json("later"));
    }

    void topicsAreTextsInFileOrder()
    {
        Json file = complete();
        // Entries that are not text are turned into text, not dropped, and topics that are no list
        // count as none; neither stops the file from loading.
        file["tarot"]["topics"] = parse(R"(["General", 7, null])");
        file["ramal"]["topics"] = "x";
        auto data = ElvaneData::fromJson(file, nullptr);
        QVERIFY(data);
        QCOMPARE(data->tarotTopics(), QStringList({ "General", "7", "null" }));
        QCOMPARE(data->ramalTopics(), QStringList());
    }

    void malformedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        // A piece of the error text. Figures and cards are counted from 1 in it, so a fault at
        // index 1 of the cards is reported as "card 2".
        QTest::addColumn<QString>("why");
        QTest::newRow("top is a list") << QByteArray("[]") << "top level";
        QTest::newRow("no tarot") << QByteArray(R"({"ramal": {"figures": []}})") << "\"tarot\"";
        QTest::newRow("ramal is text") << QByteArray(R"({"tarot": {}, "ramal": "x"})") << "\"ramal\"";
        // The tarot section is empty in these rows, yet the error must name the figures: their
        // shape is checked before the cards are counted.
        QTest::newRow("figures not a list")
            << QByteArray(R"({"tarot": {}, "ramal": {"figures": {}}})") << "figures";
        QTest::newRow("figure not an object")
            << QByteArray(R"({"tarot": {}, "ramal": {"figures": [1]}})") << "figure 1";
        QTest::newRow("rows not a list")
            << QByteArray(R"({"tarot": {}, "ramal": {"figures": [{"rows": [1,1,1,1]}, {"rows": "1,1"}]}})")
            << "figure 2";
        // What would make Cast or Draw do nothing stops the start instead.
        QTest::newRow("a row pattern without a figure")
            << completeWith("/ramal/figures/6", std::nullopt) << "no figure has the rows 1,2,2,1";
        // Sixteen records remain here, so counting them would not reveal the gap; the patterns
        // themselves have to be looked up.
        QTest::newRow("a figure with other rows only") << completeWith("/ramal/figures/15/rows",
            Json { 2, 2, 2, 3 }) << "no figure has the rows 2,2,2,2";
        QTest::newRow("no cards") << completeWith("/tarot/cards", std::nullopt) << "fewer than three cards";
        QTest::newRow("two cards") << completeWith("/tarot/cards/2", std::nullopt)
                                   << "fewer than three cards";
        // A number written as text is refused, not converted.
        QTest::newRow("a tone that is text") << completeWith("/tarot/cards/1/tone", "1") << "card 2";
        QTest::newRow("a card without a tone")
            << completeWith("/tarot/cards/2/tone", std::nullopt) << "card 3";
        QTest::newRow("a card that is no object") << completeWith("/tarot/cards/0", 5) << "card 1";
        QTest::newRow("two positions") << completeWith("/tarot/positions/2", std::nullopt) << "positions";
        QTest::newRow("positions not a list") << completeWith("/tarot/positions", "Situation") << "positions";
    }

    // Everything else the file may leave out or fill as it likes.
    void theLeastCompleteFileLoads()
    {
        // This also backs the table of refusals: if complete() did not load, the rows made with
        // completeWith() would prove nothing about their own change.
        QString error;
        QVERIFY2(ElvaneData::fromJson(complete(), &error), qPrintable(error));
    }

    void malformedFilesAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, why);
        QString error;
        // The rows are all well-formed JSON, since parse() would throw otherwise; what is refused
        // is the structure.
        QVERIFY(!ElvaneData::fromJson(Json::parse(json.toStdString()), &error));
        QVERIFY2(error.contains(why), qPrintable(error));
    }

    // The data file installed with the app offers every figure, the whole deck and a reading
    // phrase for every topic.
    void installedFileIsComplete()
    {
        QString error;
        const auto bytes = ResourceAssets().read("assets/data/elvane.json");
        QVERIFY(bytes);
        auto data = ElvaneData::fromJson(Json::parse(bytes->toStdString()), &error);
        QVERIFY2(data, qPrintable(error));

        // The index keeps one record per row pattern and the list keeps them all. Sixteen in both
        // means that no pattern occurs twice and none is extra.
        QCOMPARE(data->figuresByRows.size(), size_t(16));
        QCOMPARE(data->ramal["figures"].size(), size_t(16));
        const QStringList verdicts { "Very favourable", "Favourable", "Challenging", "Unfavourable",
            "Very unfavourable" };
        for (const auto& figure : data->ramal["figures"]) {
            for (const char* key :
                { "name", "en", "planet", "element", "reading", "verdict", "yesno", "advice" })
                QVERIFY2(figure[key].is_string() && !figure[key].get<std::string>().empty(), key);
            QVERIFY(verdicts.contains(textOf(figure["verdict"])));
            // The cast puts its next sentence straight after this text, so the full stop has to
            // come from the data.
            QVERIFY(textOf(figure["reading"]).endsWith('.'));
        }

        const Json& cards = data->tarot["cards"];
        QCOMPARE(cards.size(), size_t(78));
        const QStringList majors { "The Fool", "The Magician", "The High Priestess", "The Empress",
            "The Emperor", "The Hierophant", "The Lovers", "The Chariot", "Strength", "The Hermit",
            "Wheel of Fortune", "Justice", "The Hanged Man", "Death", "Temperance", "The Devil", "The Tower",
            "The Star", "The Moon", "The Sun", "Judgement", "The World" };
        QSet<QString> names;
        for (const auto& card : cards) {
            names.insert(textOf(card["name"]));
            for (const char* key : { "roman", "upright", "reversed" })
                QVERIFY2(card[key].is_string() && !card[key].get<std::string>().empty(), key);
            // The loader accepts fractions too, but the engine counts 0.7 as 0, so the installed
            // tones must be whole numbers.
            QVERIFY(card["tone"].is_number_integer());
        }
        // A set drops duplicates, so 78 names for 78 cards means that no two cards share one.
        QCOMPARE(names.size(), 78);
        for (const auto& major : majors)
            QVERIFY2(names.contains(major), qPrintable(major));
        QVERIFY(data->tarot["positions"].size() >= 3);

        for (const Json* section : { &data->ramal, &data->tarot }) {
            const Json& topics = (*section)["topics"];
            QCOMPARE_JSON(topics.front(), Json("General"));
            QVERIFY(topics.size() >= 8 && topics.size() <= 10);
            // A topic without a phrase would not fail at run time: the reading would fall back to
            // "your question".
            for (const auto& topic : topics)
                QVERIFY2(
                    (*section)["lens"].contains(topic.get<std::string>()), topic.get<std::string>().c_str());
        }
    }
};

QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
