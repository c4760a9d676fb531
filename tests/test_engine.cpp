/*
 * Runs the Ramal and tarot casts on small made-up data whose texts show which record and field
 * each part of a result came from. Where an exact result is expected, a Script replaces the random
 * source for the length of the test, hands out fixed draws and records the range of each request,
 * so both the outcome and the order of drawing are pinned down. Other tests use the app's real
 * source and check rules that hold for any draw, or its spread over many draws. The last tests go
 * round the loader's checks to show that the engine itself gives up on unusable data.
 */
#include "engine/elvane.h"
#include "test_app.h"

#include "figure_rows.h"
#include "json_compare.h"
#include <QSet>

#include <QTest>
#include <deque>

using namespace elvane;
using namespace elvane::testing;

namespace {

// Hands out the given draws in order and records the ranges asked for.
struct Script {
    std::deque<int> draws;
    // One entry per request: 2 for a choice between two, or the number of cards still in the deck.
    std::vector<int> asked;
    ScriptableRandom::Script source()
    {
        // The function keeps a pointer to this object, so the Script has to stay in place and
        // outlive the scoped source; the tests declare it first for that reason. It must also hold
        // enough draws, as front() on an empty deque is undefined.
        return [this](int n) {
            asked.push_back(n);
            const int draw = draws.front();
            draws.pop_front();
            return draw;
        };
    }
};

// Sixteen figures, each named after its rows, so a test can see which record was used.
Json ramalSection(const std::string& judgeVerdict = "Favourable")
{
    Json figures = Json::array();
    for (int code = 0; code < 16; ++code) {
        const auto [rows, key] = figureRows(code);
        Json figure = Json::object();
        figure["rows"] = rows;
        // The prefixes N, E and Y tell the name, the second name and the yes-or-no text apart when
        // they turn up in a result.
        figure["name"] = "N" + key;
        figure["en"] = "E" + key;
        figure["reading"] = "Reading " + key + ".";
        // All sixteen figures carry the same verdict, so a test knows the Judge's verdict even
        // when the draws are random.
        figure["verdict"] = judgeVerdict;
        figure["yesno"] = "Y" + key;
        // A list in place of text, and below it a key the engine does not know: both must come
        // through a cast unchanged.
        figure["advice"] = Json::array({ "kept", "as is" });
        figure["extra"] = 1;
        figures.push_back(figure);
    }
    // Travel alone has a phrase, which leaves the other topics to test the fallback wording.
    return Json { { "figures", figures }, { "lens", { { "Travel", "your journey" } } } };
}

std::shared_ptr<const ElvaneData> dataWith(Json ramal, Json tarot)
{
    QString error;
    // The fixtures pass through the same checks as a real file, so they need all sixteen figures
    // and three cards. A refusal aborts the run, so that a broken fixture is not mistaken for a
    // fault in the engine.
    auto data = ElvaneData::fromJson(Json { { "tarot", tarot }, { "ramal", ramal } }, &error);
    if (!data)
        qFatal("fixture: %s", qPrintable(error));
    return data;
}

Json card(const std::string& name, Json tone)
{
    // The texts derive from the name: card "A" has the roman "RA" and the meanings "A up" and "A
    // down". The tone is passed as JSON so that it can be a fraction.
    return Json { { "name", name }, { "roman", "R" + name }, { "upright", name + " up" },
        { "reversed", name + " down" }, { "tone", tone } };
}

Json tarotSection(Json cards)
{
    return Json { { "cards", std::move(cards) },
        { "positions", { "Situation", "Advice", "Outcome", "Extra" } },
        { "lens", { { "Love", "the heart" } } } };
}

// Cards enough for a data file that loads, for tests of the Ramal cast.
Json someCards()
{
    return Json { card("A", 0), card("B", 0), card("C", 0) };
}

std::deque<int> motherDraws(const std::vector<std::array<int, 4>>& mothers)
{
    std::deque<int> draws;
    for (const auto& mother : mothers) {
        // A draw of 0 gives a row of one dot and 1 gives two, so the mother 1,2,2,1 becomes the
        // draws 0,1,1,0.
        for (int row : mother)
            draws.push_back(row == 1 ? 0 : 1);
    }
    return draws;
}

std::vector<std::string> keysOf(const Json& object)
{
    // The keys come in the object's own order, which lets a test check the order of a result as
    // well as its content.
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> _app; // casts draw from the app's random source

private slots:
    // The tests bring their own data; the app is there for its random source alone.
    void init() { _app = std::make_unique<TestApp>(TestAppOptions { .loadData = false }); }
    void cleanup() { _app.reset(); }

    void workedExampleGivesTheWholeChart()
    {
        auto data = dataWith(ramalSection(), tarotSection(someCards()));
        Script script { motherDraws({ { 1, 2, 2, 1 }, { 2, 2, 1, 1 }, { 1, 1, 1, 2 }, { 2, 1, 2, 2 } }), {} };
        ScopedRandomSource scoped(script.source());

        const auto cast = ramalCast(*data, "  Will it rain?\t", "Travel");
        QVERIFY(cast);
        // Four mothers of four rows take sixteen draws, each between two values. Nothing else in
        // the chart is random.
        QCOMPARE(script.asked, std::vector<int>(16, 2));

        auto names = [&](const char* key) {
            QStringList list;
            for (const auto& figure : (*cast)[key])
                list << textOf(figure["name"]);
            return list;
        };
        QCOMPARE(names("mothers"), QStringList({ "N1,2,2,1", "N2,2,1,1", "N1,1,1,2", "N2,1,2,2" }));
        // The daughters are read across the mothers: the first takes the first row of each, here
        // 1,2,1,2, the second takes the second rows, and so on.
        QCOMPARE(names("daughters"), QStringList({ "N1,2,1,2", "N2,2,1,1", "N2,1,1,2", "N1,1,2,2" }));
        // Two figures are added row by row, an odd sum giving 1 and an even one 2. The first two
        // mothers, 1,2,2,1 and 2,2,1,1, sum to 3,4,3,2, which gives 1,2,1,2. The second pair of
        // mothers and the two pairs of daughters follow in the same way.
        QCOMPARE(names("nieces"), QStringList({ "N1,2,1,2", "N1,2,1,2", "N1,2,2,1", "N1,2,1,2" }));
        // The same addition goes on: the first two nieces make the Right Witness, the last two the
        // Left, and both witnesses the Judge.
        QCOMPARE_JSON((*cast)["right_witness"]["name"], Json("N2,2,2,2"));
        QCOMPARE_JSON((*cast)["left_witness"]["name"], Json("N2,2,1,1"));
        QCOMPARE_JSON((*cast)["judge"]["name"], Json("N2,2,1,1"));
        // The Judge added to the first mother: 2,2,1,1 and 1,2,2,1 sum to 3,4,3,2, which gives
        // 1,2,1,2.
        QCOMPARE_JSON((*cast)["reconciler"]["name"], Json("N1,2,1,2"));
        QCOMPARE_JSON((*cast)["judge"]["rows"], Json::array({ 2, 2, 1, 1 }));

        QCOMPARE(keysOf(*cast),
            (std::vector<std::string> { "question", "topic", "mothers", "daughters", "nieces",
                "right_witness", "left_witness", "judge", "reconciler", "verdict", "yesno", "reading",
                "advice" }));
        // A figure copy keeps every key of its record, in the record's order.
        QCOMPARE(keysOf((*cast)["judge"]),
            (std::vector<std::string> {
                "rows", "name", "en", "reading", "verdict", "yesno", "advice", "extra" }));
        QCOMPARE_JSON((*cast)["question"], Json("Will it rain?"));
        QCOMPARE_JSON((*cast)["topic"], Json("Travel"));
        QCOMPARE_JSON((*cast)["yesno"], Json("Y2,2,1,1"));
        QCOMPARE_JSON((*cast)["advice"], Json::array({ "kept", "as is" }));
        // The names, the sentence and the verdict come from the Judge's record. The verdict is put
        // in lower case to fit the sentence, though the cast stores it as it is in the data.
        QCOMPARE(textOf((*cast)["reading"]),
            QString("The Judge is N2,2,1,1 (E2,2,1,1) \u2014 Reading 2,2,1,1. For your journey, the elvane's "
                    "verdict "
                    "is favourable. The Right Witness (N2,2,2,2) shows the matter as it now stands; the Left "
                    "Witness "
                    "(N2,2,1,1) shows where it is heading."));
    }

    void textsOfTheCast_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("storedQuestion");
        QTest::addColumn<QString>("readingPart");
        // A question of spaces alone is stored as empty, and the cast still goes ahead.
        QTest::newRow("spaces only") << "   "
                                     << "Travel"
                                     << "Favourable"
                                     << ""
                                     << "For your journey, ";
        // Health has no phrase in the fixture, so "your question" takes its place.
        QTest::newRow("topic without lens") << "Q"
                                            << "Health"
                                            << "Favourable"
                                            << "Q"
                                            << " For your question, ";
        QTest::newRow("verdict in lower case") << "Q"
                                               << "Travel"
                                               << "Very favourable"
                                               << "Q"
                                               << "the elvane's verdict is very favourable.";
    }

    void textsOfTheCast()
    {
        QFETCH(QString, question);
        QFETCH(QString, topic);
        QFETCH(QString, verdict);
        QFETCH(QString, storedQuestion);
        QFETCH(QString, readingPart);
        auto data = dataWith(ramalSection(verdict.toStdString()), tarotSection(someCards()));
        // No script is set, so the chart is random; the parts checked here must hold whatever
        // figure becomes the Judge.
        const auto cast = ramalCast(*data, question, topic);
        QVERIFY(cast);
        QCOMPARE(textOf((*cast)["question"]), storedQuestion);
        QCOMPARE(textOf((*cast)["verdict"]), verdict);
        QVERIFY2(textOf((*cast)["reading"]).contains(readingPart), qPrintable(textOf((*cast)["reading"])));
    }

    void secureCastsFollowTheRules()
    {
        auto data = dataWith(ramalSection(), tarotSection(someCards()));
        int oneDotRows = 0;
        const int casts = 2000;
        for (int i = 0; i < casts; ++i) {
            const auto cast = ramalCast(*data, "", "General");
            QVERIFY(cast);
            int judgeOdd = 0;
            for (const auto& row : (*cast)["judge"]["rows"])
                judgeOdd += row == 1;
            // Each mother row enters the chart twice, once in its mother and once in a daughter,
            // so the Judge's four rows always sum to an even number. Rows of one dot are the odd
            // ones, hence their number is even. A wrong pairing of figures would soon break this.
            QVERIFY2(judgeOdd % 2 == 0, "the Judge has an even number of one-dot rows");
            for (const auto& mother : (*cast)["mothers"]) {
                for (const auto& row : mother["rows"])
                    oneDotRows += row == 1;
            }
        }
        // With 32,000 rows the standard deviation of the share is about 0.003, so these limits lie
        // some seven deviations from one half and a fair source practically never fails.
        const double share = double(oneDotRows) / (casts * 16);
        QVERIFY2(share > 0.48 && share < 0.52, qPrintable(QString::number(share)));
    }

    void secureChoiceStaysInRange()
    {
        QSet<int> seen;
        for (int i = 0; i < 500; ++i) {
            const int v = secureChoice(5);
            QVERIFY(v >= 0 && v < 5);
            seen.insert(v);
        }
        // The chance that 500 draws from five values miss one is negligible, so a gap points to a
        // faulty range.
        QCOMPARE(seen.size(), 5);
        QCOMPARE(secureChoice(1), 0);
    }

    void tarotVerdictComesFromTheOutcomeCard_data()
    {
        QTest::addColumn<double>("tone");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("yesno");
        QTest::newRow("1 upright") << 1.0 << false << "Favourable"
                                   << "Yes";
        QTest::newRow("1 reversed") << 1.0 << true << "Challenging"
                                    << "No";
        // Turning a card over reverses the sign of its tone, which leaves zero as it is: both rows
        // give the same verdict.
        QTest::newRow("0 upright") << 0.0 << false << "Balanced"
                                   << "Maybe";
        QTest::newRow("0 reversed") << 0.0 << true << "Balanced"
                                    << "Maybe";
        // The fraction is dropped before the sign is looked at, so 0.7 is neither favourable nor
        // challenging.
        QTest::newRow("0.7 counts as 0") << 0.7 << false << "Balanced"
                                         << "Maybe";
        QTest::newRow("-1.5 upright") << -1.5 << false << "Challenging"
                                      << "No";
        QTest::newRow("-1.5 reversed") << -1.5 << true << "Favourable"
                                       << "Yes";
    }

    void tarotVerdictComesFromTheOutcomeCard()
    {
        QFETCH(double, tone);
        QFETCH(bool, reversed);
        QFETCH(QString, verdict);
        QFETCH(QString, yesno);
        // The first two cards' tones and orientations must not matter.
        auto data = dataWith(ramalSection(), tarotSection({ card("A", -2), card("B", 2), card("C", tone) }));
        // The draws come in pairs, the card's index among those left and then its orientation,
        // with 1 for reversed. Index 0 each time takes A, B and C in turn, which puts the card
        // under test last, in the outcome's place.
        Script script { { 0, 1, 0, 1, 0, reversed ? 1 : 0 }, {} };
        ScopedRandomSource scoped(script.source());
        const auto cast = tarotCast(*data, " Q ", "Love");
        QVERIFY(cast);
        // The deck shrinks from 3 to 1 between the orientation draws; the last card is still
        // drawn, though there is no choice left.
        QCOMPARE(script.asked, (std::vector<int> { 3, 2, 2, 2, 1, 2 }));
        QCOMPARE(textOf((*cast)["verdict"]), verdict);
        QCOMPARE(textOf((*cast)["yesno"]), yesno);
    }

    void tarotCastMapAndReading()
    {
        auto data = dataWith(
            ramalSection(), tarotSection({ card("A", 1), card("B", 1), card("C", 1), card("D", 1) }));
        // Draws D (reversed), then B (upright), then C (reversed): the list shrinks as cards are taken.
        Script script { { 3, 1, 1, 0, 1, 1 }, {} };
        ScopedRandomSource scoped(script.source());
        const auto cast = tarotCast(*data, "Q", "Work");
        QVERIFY(cast);
        QCOMPARE(script.asked, (std::vector<int> { 4, 2, 3, 2, 2, 2 }));
        QCOMPARE(keysOf(*cast),
            (std::vector<std::string> { "question", "topic", "cards", "verdict", "yesno", "reading" }));
        const Json& cards = (*cast)["cards"];
        QCOMPARE(keysOf(cards[0]),
            (std::vector<std::string> { "name", "roman", "position", "reversed", "meaning" }));
        // The meaning is the reversed text because the card is turned over, and the upright text
        // and the tone are not passed on.
        QCOMPARE_JSON(cards[0],
            (Json { { "name", "D" }, { "roman", "RD" }, { "position", "Situation" }, { "reversed", true },
                { "meaning", "D down" } }));
        QCOMPARE_JSON(cards[1]["name"], Json("B"));
        QCOMPARE_JSON(cards[1]["position"], Json("Advice"));
        QCOMPARE_JSON(cards[2]["name"], Json("C"));
        QCOMPARE_JSON(cards[2]["position"], Json("Outcome"));
        // Work has no phrase, so the general wording opens the text. Only the outcome card is
        // called reversed; for D, also reversed, it shows in the meaning alone. C has tone 1 and
        // is turned over, which makes the reading challenging.
        QCOMPARE(textOf((*cast)["reading"]),
            QString("For your question: the situation is coloured by D (D down). The cards advise B \u2014 B "
                    "up. The "
                    "likely outcome, C reversed, points to C down. Overall the reading is challenging."));
    }

    void threeCardDeckAlwaysDrawsAllThree()
    {
        auto data = dataWith(ramalSection(), tarotSection({ card("A", 0), card("B", 0), card("C", 0) }));
        QSet<QString> firstCards;
        for (int i = 0; i < 200; ++i) {
            const auto cast = tarotCast(*data, "", "General");
            QVERIFY(cast);
            QSet<QString> names;
            for (const auto& drawn : (*cast)["cards"])
                names.insert(textOf(drawn["name"]));
            // Three different names from three cards mean that a card leaves the deck once drawn.
            QCOMPARE(names, QSet<QString>({ "A", "B", "C" }));
            firstCards.insert(textOf((*cast)["cards"][0]["name"]));
        }
        QCOMPARE(firstCards.size(), 3); // the order is random
    }

    // The data file is refused at start when a figure is missing; the engine still abandons a
    // cast on data made any other way rather than complete it with a hole.
    void missingFigureAbandonsTheCast()
    {
        ElvaneData data; // made without a single figure
        // Setting the section directly fills no index: the sixteen records are there, but
        // figuresByRows stays empty.
        data.ramal = ramalSection();
        // Sixteen zeros are enough for all four mothers, so the script cannot run dry if the rows
        // are drawn before a figure is looked up.
        Script script { std::deque<int>(16, 0), {} };
        ScopedRandomSource scoped(script.source());
        QVERIFY(!ramalCast(data, "Q", "Travel"));
    }

    // Likewise a draw on data the file's checks would have refused.
    void tarotRefusesUnusableData_data()
    {
        QTest::addColumn<QByteArray>("tarot");
        QTest::newRow("two cards") << QByteArray(R"({"cards": [{"tone": 1}, {"tone": 1}],
            "positions": ["a", "b", "c"]})");
        QTest::newRow("two positions") << QByteArray(R"({"cards": [{"tone": 1}, {"tone": 1}, {"tone": 1}],
            "positions": ["a", "b"]})");
        // All three tones are text, because the order is random and any of the cards may become
        // the outcome.
        QTest::newRow("tone is text")
            << QByteArray(R"({"cards": [{"tone": "1"}, {"tone": "1"}, {"tone": "1"}],
            "positions": ["a", "b", "c"]})");
    }

    void tarotRefusesUnusableData()
    {
        QFETCH(QByteArray, tarot);
        // The copy starts from data that loaded, and the tarot section is then replaced behind the
        // loader's back, so the refusal has to come from tarotCast() itself.
        ElvaneData data = *dataWith(ramalSection(), tarotSection(someCards()));
        data.tarot = Json::parse(tarot.toStdString());
        QVERIFY(!tarotCast(data, "", "General"));
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
