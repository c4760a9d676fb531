/*
 * Tests the C++ side of the reading screens by direct calls: helpers for colours, widths and
 * texts, the states behind the Tarot and Ramal screens, and the models that prepare casts and
 * history for display. A screen state makes a cast, saves it in the app's history at once and
 * offers it as shownCast, which a result model then turns into cells and texts. History entries
 * and casts are shared pointers, and several tests compare those pointers to tell one reading from
 * another with equal content. init builds a new app with a small Tamil catalogue for each case.
 */
#include "elvane_app.h"
#include "engine/elvane.h"
#include "i18n/i18n.h"
#include "screens/history_model.h"
#include "screens/ramal_result_model.h"
#include "screens/ramal_screen.h"
#include "screens/tarot_card.h"
#include "screens/tarot_result_model.h"
#include "screens/tarot_screen.h"
#include "test_app.h"
#include "theme.h"
#include "utils/messages.h"
#include "widgets/ui.h"

#include <QSignalSpy>
#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// "Daughter" and "The Judge" are left out on purpose: their labels have to stay English while
// "Mother" is translated.
const QByteArray kCatalogue = R"({"ta": {"Mother": "தாய்", "Travel": "பயணம்", "Challenging": "சவாலானது"}})";

} // namespace

class TestReadingModels : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> _app;

private slots:
    void init() { _app = std::make_unique<TestApp>(TestAppOptions { .catalogue = kCatalogue }); }
    void cleanup() { _app.reset(); }

    // Amber serves both "Balanced" and any text that is not recognised. A caller therefore has to
    // pass the stored English verdict: a translated one would lose its green or rose.
    void verdictColourGoesByTheExactEnglishWord_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Very favourable") << "Very favourable" << ThemeBridge::green();
        QTest::newRow("Favourable") << "Favourable" << ThemeBridge::green();
        QTest::newRow("Balanced") << "Balanced" << ThemeBridge::amber();
        QTest::newRow("Challenging") << "Challenging" << ThemeBridge::rose();
        QTest::newRow("Unfavourable") << "Unfavourable" << ThemeBridge::rose();
        QTest::newRow("Very unfavourable") << "Very unfavourable" << ThemeBridge::rose();
        QTest::newRow("lower case") << "favourable" << ThemeBridge::amber();
        QTest::newRow("translated") << "அனுகூலம்" << ThemeBridge::amber();
        QTest::newRow("empty") << "" << ThemeBridge::amber();
    }

    void verdictColourGoesByTheExactEnglishWord()
    {
        QFETCH(QString, verdict);
        QFETCH(QColor, colour);
        QCOMPARE(verdictColor(verdict), colour);
    }

    void askedLineShowsTheTrimmedQuestion_data()
    {
        QTest::addColumn<QByteArray>("cast");
        QTest::addColumn<QString>("line");
        QTest::newRow("question") << QByteArray(R"({"topic": "Career", "question": " Will I get it? "})")
                                  << "Career · \u201CWill I get it?\u201D";
        // Trimming leaves nothing, so the separator and the quotation marks go as well, just as
        // when the question is absent.
        QTest::newRow("spaces only") << QByteArray(R"({"topic": "Career", "question": "   "})") << "Career";
        QTest::newRow("no question") << QByteArray(R"({"topic": "Career"})") << "Career";
        QTest::newRow("markup stays text") << QByteArray(R"({"topic": "Career", "question": "<b>x</b>"})")
                                           << "Career · \u201C<b>x</b>\u201D";
    }

    void askedLineShowsTheTrimmedQuestion()
    {
        QFETCH(QByteArray, cast);
        QFETCH(QString, line);
        QCOMPARE(askedLine(Cast::ramal(Json::parse(cast.toStdString()))->basics()), line);
    }

    void cardWidthFollowsTheWindow_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        QTest::newRow("300") << 300.0 << 80.0;
        // A third of 320 is about 106.7. At 2000 the width is a third of 560, about 186.7, so it
        // does not keep pace with the window, and at 300 it is 80.
        QTest::newRow("400") << 400.0 << 320.0 / 3;
        QTest::newRow("2000") << 2000.0 << 560.0 / 3;
    }

    void cardWidthFollowsTheWindow()
    {
        QFETCH(double, window);
        QFETCH(double, width);
        // QCOMPARE compares doubles with a small relative tolerance, so the thirds need not match
        // to the last bit.
        QCOMPARE(cardWidth(window), width);
    }

    void emblemsNameTheMajorArcana()
    {
        // U+FE0F asks for the emoji form of the sun, and it is part of the string to be matched.
        QCOMPARE(cardEmblem("The Sun"), QString("☀\uFE0F"));
        QCOMPARE(cardEmblem("The Fool"), QString("🎒"));
        QCOMPARE(cardEmblem("Ace of Cups"), QString("✶"));
        // Names are matched with their case, so this one gets the same general sign as a card
        // outside the major arcana.
        QCOMPARE(cardEmblem("the sun"), QString("✶"));
    }

    void shieldCellsKeepTheirOrderAndTranslateTheirLabels()
    {
        // Replaces the random source while this object lives, so it has to be in place before
        // ramalCast is called.
        ScopedRandomSource fixed([](int) { return 0; }); // every row one dot
        const auto cast = ramalCast(_app->app().data(), "Q", "Travel");
        QVERIFY(cast);
        RamalResultModel model;
        model.setApp(&_app->app());
        model.setCast(Cast::ramal(*cast));
        // The language changes after the cast was set, so the labels checked below show that the
        // model follows a change and does not keep its first texts.
        setLang("ta");
        QCOMPARE(model.mothers()->count(), 4);
        QCOMPARE(model.daughters()->count(), 4);
        // The catalogue has the word but not the composed label: word, space, number.
        QCOMPARE(model.mothers()->at<ShieldCell>(0).label, QString("தாய் 1"));
        QCOMPARE(model.daughters()->at<ShieldCell>(0).label, QString("Daughter 1"));
        // Index 1 of the witnesses is the judge. The colour check below finds a witness at index
        // 0.
        const ShieldCell judge = model.witnesses()->at<ShieldCell>(1);
        QCOMPARE(judge.label, QString("The Judge"));
        QCOMPARE(judge.big, true);
        QCOMPARE(model.witnesses()->at<ShieldCell>(0).color, ThemeBridge::teal());
        QCOMPARE(model.reconciler()->at<ShieldCell>(0).color, ThemeBridge::gold());
        // The figure's own name is never translated; its English name is.
        QVERIFY(model.view().judgeTitle.contains(textOf((*cast)["judge"]["name"])));
        // The topic is translated but the question is shown as it was typed.
        QCOMPARE(model.view().askedLine, QString("பயணம் · \u201CQ\u201D"));
    }

    // A stored figure's rows are drawn as they are, held to what can be drawn.
    void storedRowsAreDrawnAsStored_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<QList<int>>("drawn");
        QTest::newRow("a cast's") << QByteArray("[1, 2, 2, 1]") << QList<int> { 1, 2, 2, 1 };
        QTest::newRow("zero and three") << QByteArray("[0, 3]") << QList<int> { 0, 3 };
        // 1.9 is cut to 1, not rounded to 2, and -4 is raised to 0.
        QTest::newRow("fractions drop") << QByteArray("[1.9, -4]") << QList<int> { 1, 0 };
        // 1e300 is held to 8. A string or null counts as 0 and keeps its place, so the figure
        // still has three rows.
        QTest::newRow("huge and not a number")
            << QByteArray(R"([1e300, "2", null])") << QList<int> { 8, 0, 0 };
        QTest::newRow("not a list") << QByteArray("\"1,2\"") << QList<int> {};
    }

    void storedRowsAreDrawnAsStored()
    {
        QFETCH(QByteArray, rows);
        QFETCH(QList<int>, drawn);
        // The cast holds nothing but a judge, so the model also has to cope with the other figures
        // being absent.
        const Json judge = Json { { "name", "N" }, { "rows", Json::parse(rows.toStdString()) } };
        RamalResultModel model;
        model.setCast(Cast::ramal(Json { { "judge", judge } }));
        QCOMPARE(model.view().judgeRows, drawn);
        // The same rows reach the screen twice, in the view and in the judge's cell, and both must
        // be limited alike.
        QCOMPARE(model.witnesses()->at<ShieldCell>(1).rows, drawn);
    }

    void tarotRevealsOnlyAddAndAnewDrawHidesTheAnswer()
    {
        TarotScreenState state;
        state.setApp(&_app->app());
        QSignalSpy revealed(&state, &TarotScreenState::revealedChanged);
        QVERIFY(state.draw("Will it go well?"));
        // Saved at the draw, before any card is turned.
        QCOMPARE(_app->app().history()->count(), 1);
        QCOMPARE(_app->app().history()->readings().front()->kind, QString("tarot"));
        QVERIFY(!state.allRevealed());

        // Drops what the draw itself may have signalled, so the count below covers the two reveal
        // calls alone. The second of them turns nothing and must stay silent.
        revealed.clear();
        state.reveal(1);
        state.reveal(1);
        QCOMPARE(revealed.count(), 1);
        state.reveal(0);
        QVERIFY(!state.allRevealed());
        state.reveal(2);
        QVERIFY(state.allRevealed());
        state.revealAll();
        // The cards were turned in the order 1, 0, 2, but the list reads 0, 1, 2, and revealAll
        // adds no duplicates.
        QCOMPARE(state.revealed(), QList<int>({ 0, 1, 2 }));

        TarotResultModel model;
        model.setApp(&_app->app());
        model.setCast(state.shownCast());
        // The model is told about the turned cards separately from the cast, so after a new draw
        // both have to be set again.
        model.setRevealed(state.revealed());
        QVERIFY(model.view().allRevealed);

        // An empty question is allowed. The new draw clears the turned cards and adds a second
        // history entry.
        QVERIFY(state.draw(""));
        QVERIFY(!state.allRevealed());
        QCOMPARE(state.revealed(), QList<int>());
        model.setCast(state.shownCast());
        model.setRevealed(state.revealed());
        QVERIFY(!model.view().allRevealed);
        QCOMPARE(_app->app().history()->count(), 2);
    }

    void ramalCastIsShownAndSavedWithTheChosenTopic()
    {
        RamalScreenState state;
        state.setApp(&_app->app());
        QVERIFY(!state.hasCast());
        state.setTopic("Travel");
        // Three spaces count as no question: the cast still goes ahead and stores an empty string.
        QVERIFY(state.cast("   "));
        QVERIFY(state.hasCast());
        const CastPtr shown = state.shownCast();
        QCOMPARE(shown->basics().question, QString());
        QCOMPARE(shown->basics().topic, QString("Travel"));
        QCOMPARE(_app->app().history()->count(), 1);
        // The entry saved is the very cast shown.
        QCOMPARE(_app->app().history()->readings().front()->cast, shown);
        // Choosing another topic leaves the shown result as it is.
        state.setTopic("Love");
        QCOMPARE(state.shownCast(), shown);
    }

    void historyRowsAndRemovalByIdentity()
    {
        History& history = *_app->app().history();
        // Both entries are made from this one JSON value, so their content is equal and only their
        // identity shows which was removed.
        const Json cast
            = Json::parse(R"({"question": "", "topic": "General", "verdict": "Favourable", "yesno": "Yes"})");
        auto older = QCoro::waitFor(history.add("ramal", Cast::ramal(cast)));
        auto newer = QCoro::waitFor(history.add("ramal", Cast::ramal(cast)));
        HistoryListModel model;
        model.setApp(&_app->app());
        QCOMPARE(model.count(), 2);
        const QModelIndex first = model.index(0);
        QCOMPARE(model.data(first, HistoryListModel::TitleRole).toString(),
            QString("Ramal / Prashna · Favourable (Yes)"));
        QCOMPARE(model.data(first, HistoryListModel::TitleColorRole).value<QColor>(), ThemeBridge::green());
        // With an empty question the subtitle ends after the topic.
        QCOMPARE(
            model.data(first, HistoryListModel::SubtitleRole).toString(), fmtIst(newer->at) + " · General");

        // The newest reading comes first, so row 1 is the older one.
        model.removeAt(1);
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.readings().front(), newer);
        QCOMPARE(model.count(), 1);

        // The snack bar offers the removed entry back, in its place, with its own time.
        Messages& messages = _app->app().messages();
        QCOMPARE(messages.text(), QString("Reading deleted"));
        QCOMPARE(messages.action(), QString("Undo"));
        messages.triggerAction();
        // Compares pointers: Undo has to bring back the same entry at its old place, not an equal
        // copy at the front.
        QCOMPARE(history.readings(), (QList<SavedReadingPtr> { newer, older }));

        model.clear();
        QCOMPARE(history.count(), 0);
        QCOMPARE(messages.text(), QString("All readings cleared"));
        // The offer now belongs to the clearing, so one call restores both entries in their order.
        messages.triggerAction();
        QCOMPARE(history.readings(), (QList<SavedReadingPtr> { newer, older }));
    }

    void historyCopiesTheReadingInTheCurrentLanguage()
    {
        const auto cast = ramalCast(_app->app().data(), "Q", "Travel");
        QVERIFY(cast);
        QCoro::waitFor(_app->app().history()->add("ramal", Cast::ramal(*cast)));
        HistoryListModel model;
        model.setApp(&_app->app());
        // The expected text is taken straight from the cast's own "reading" field.
        QCOMPARE(model.readingTextAt(0), textOf((*cast)["reading"]));
    }

    void historySubtitleQuotesTheQuestionAndOtherKindsReadAsRamal()
    {
        SavedReading reading;
        // A kind that is neither "ramal" nor "tarot", to show that the title falls back to Ramal.
        reading.kind = "oracle";
        // Zero is the Unix epoch. Indian time is 5 hours 30 minutes ahead of UTC, hence 05:30
        // below, whatever the time zone of the machine.
        reading.at = 0;
        reading.cast = Cast::read(reading.kind,
            Json::parse(
                R"({"question": " Why? ", "topic": "Love", "verdict": "Balanced", "yesno": "Maybe"})"));
        QCOMPARE(HistoryListModel::titleFor(reading), QString("Ramal / Prashna · Balanced (Maybe)"));
        QCOMPARE(
            HistoryListModel::subtitleFor(reading), QString("1 Jan 1970, 05:30 · Love · \u201CWhy?\u201D"));
    }
};

QTEST_MAIN(TestReadingModels)
#include "test_reading_models.moc"
