#include "engine/elvane_data.h"
#include "test_app.h"

#include "json_compare.h"
#include <QSet>

#include <QTest>

using namespace elvane;

namespace {

class CountingAssets final : public AssetReader {
public:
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
        QCOMPARE(first.data.get(), second.data.get());
        QCOMPARE(assets.reads, 1);
        QCOMPARE(app->dataOrNull().get(), first.data.get());
    }

    void indexesFiguresByTheirRows()
    {
        auto data = ElvaneData::fromJson(parse(R"({"tarot": {}, "ramal": {"figures": [
            {"rows": [2, 1, 1, 2], "name": "first"},
            {"rows": [1, 1, 1, 1], "name": "single"},
            {"rows": [2, 1, 1, 2], "name": "later"}]}})"),
            nullptr);
        QVERIFY(data);
        QCOMPARE(data->figuresByRows.size(), size_t(2));
        QCOMPARE_JSON(data->figuresByRows.at("2,1,1,2")["name"], Json("later"));
        QCOMPARE_JSON(data->figuresByRows.at("1,1,1,1")["name"], Json("single"));
    }

    void topicsAreTextsInFileOrder()
    {
        auto data = ElvaneData::fromJson(
            parse(R"({"tarot": {"topics": ["General", 7, null]}, "ramal": {"figures": [], "topics": "x"}})"),
            nullptr);
        QVERIFY(data);
        QCOMPARE(data->tarotTopics(), QStringList({ "General", "7", "null" }));
        QCOMPARE(data->ramalTopics(), QStringList());
    }

    void malformedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("why");
        QTest::newRow("top is a list") << QByteArray("[]") << "top level";
        QTest::newRow("no tarot") << QByteArray(R"({"ramal": {"figures": []}})") << "\"tarot\"";
        QTest::newRow("ramal is text") << QByteArray(R"({"tarot": {}, "ramal": "x"})") << "\"ramal\"";
        QTest::newRow("figures not a list")
            << QByteArray(R"({"tarot": {}, "ramal": {"figures": {}}})") << "figures";
        QTest::newRow("figure not an object")
            << QByteArray(R"({"tarot": {}, "ramal": {"figures": [1]}})") << "figure 1";
        QTest::newRow("rows not a list")
            << QByteArray(R"({"tarot": {}, "ramal": {"figures": [{"rows": [1,1,1,1]}, {"rows": "1,1"}]}})")
            << "figure 2";
    }

    void malformedFilesAreRefused()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, why);
        QString error;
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

        QCOMPARE(data->figuresByRows.size(), size_t(16));
        QCOMPARE(data->ramal["figures"].size(), size_t(16));
        const QStringList verdicts { "Very favourable", "Favourable", "Challenging", "Unfavourable",
            "Very unfavourable" };
        for (const auto& figure : data->ramal["figures"]) {
            for (const char* key :
                { "name", "en", "planet", "element", "reading", "verdict", "yesno", "advice" })
                QVERIFY2(figure[key].is_string() && !figure[key].get<std::string>().empty(), key);
            QVERIFY(verdicts.contains(textOf(figure["verdict"])));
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
            QVERIFY(card["tone"].is_number_integer());
        }
        QCOMPARE(names.size(), 78);
        for (const auto& major : majors)
            QVERIFY2(names.contains(major), qPrintable(major));
        QVERIFY(data->tarot["positions"].size() >= 3);

        for (const Json* section : { &data->ramal, &data->tarot }) {
            const Json& topics = (*section)["topics"];
            QCOMPARE_JSON(topics.front(), Json("General"));
            QVERIFY(topics.size() >= 8 && topics.size() <= 10);
            for (const auto& topic : topics)
                QVERIFY2(
                    (*section)["lens"].contains(topic.get<std::string>()), topic.get<std::string>().c_str());
        }
    }
};

QTEST_GUILESS_MAIN(TestData)
#include "test_data.moc"
