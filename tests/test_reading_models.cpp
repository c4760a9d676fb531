#include "elvane_app.h"
#include "engine/elvane.h"
#include "engine/random_seam.h"
#include "i18n/i18n.h"
#include "screens/history_model.h"
#include "screens/screen_states.h"
#include "theme.h"
#include "utils/assets.h"
#include "utils/preferences.h"
#include "widgets/reading_models.h"
#include "widgets/ui.h"

#include <QSignalSpy>
#include <QTest>

using namespace elvane;

namespace {

class CatalogAssets final : public AssetReader {
public:
    QByteArray catalog;
    std::optional<QByteArray> read(const QString& path) const override
    {
        if (path == "assets/i18n.json")
            return catalog;
        return ResourceAssets().read(path);
    }
};

std::shared_ptr<const ElvaneData> installedData()
{
    const auto loaded = QCoro::waitFor(ElvaneData::load(ResourceAssets()));
    if (!loaded.data)
        qFatal("%s", qPrintable(loaded.error));
    return loaded.data;
}

QVariant castVariant(const Json& cast) { return QVariant::fromValue(CastRef(std::make_shared<const Json>(cast))); }

} // namespace

class TestReadingModels : public QObject {
    Q_OBJECT

    MemoryPreferences _preferences;
    std::unique_ptr<ElvaneApp> _app;

private slots:
    void initTestCase()
    {
        CatalogAssets assets;
        assets.catalog = "{\"ta\": {\"Mother\": \"தாய்\", \"Travel\": \"பயணம்\", \"Challenging\": \"சவாலானது\"}}";
        QCoro::waitFor(initI18n(assets, nullptr));
        _app = std::make_unique<ElvaneApp>(installedData(), &_preferences);
    }

    void cleanup() { setLang("en"); }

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
        QTest::newRow("spaces only") << QByteArray(R"({"topic": "Career", "question": "   "})") << "Career";
        QTest::newRow("no question") << QByteArray(R"({"topic": "Career"})") << "Career";
        QTest::newRow("markup stays text") << QByteArray(R"({"topic": "Career", "question": "<b>x</b>"})")
                                           << "Career · \u201C<b>x</b>\u201D";
    }

    void askedLineShowsTheTrimmedQuestion()
    {
        QFETCH(QByteArray, cast);
        QFETCH(QString, line);
        QCOMPARE(askedLine(Json::parse(cast.toStdString())), line);
    }

    void cardWidthFollowsTheWindow_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("width");
        QTest::newRow("300") << 300.0 << 80.0;
        QTest::newRow("400") << 400.0 << 320.0 / 3;
        QTest::newRow("2000") << 2000.0 << 560.0 / 3;
    }

    void cardWidthFollowsTheWindow()
    {
        QFETCH(double, window);
        QFETCH(double, width);
        QCOMPARE(cardWidth(window), width);
        QCOMPARE(cardWidth(window) * 1.65, width * 1.65);
    }

    void emblemsNameTheMajorArcana()
    {
        QCOMPARE(cardEmblem("The Sun"), QString("☀\uFE0F"));
        QCOMPARE(cardEmblem("The Fool"), QString("🎒"));
        QCOMPARE(cardEmblem("Ace of Cups"), QString("✶"));
        QCOMPARE(cardEmblem("the sun"), QString("✶"));
    }

    void shieldCellsKeepTheirOrderAndTranslateTheirLabels()
    {
        testing::ScopedRandomSource fixed([](int) { return 0; }); // every row one dot
        const auto cast = ramalCast(_app->data(), "Q", "Travel");
        QVERIFY(cast);
        RamalResultModel model(&_app->data());
        model.setCast(castVariant(*cast));
        setLang("ta");
        const QVariantList cells = model.view()["mothersAndDaughters"].toList();
        QCOMPARE(cells.size(), 8);
        // The catalogue has the word but not the composed label: word, space, number.
        QCOMPARE(cells[0].toMap()["label"].toString(), QString("தாய் 1"));
        QCOMPARE(cells[4].toMap()["label"].toString(), QString("Daughter 1"));
        const QVariantList witnesses = model.view()["witnesses"].toList();
        QCOMPARE(witnesses[1].toMap()["label"].toString(), QString("The Judge"));
        QCOMPARE(witnesses[1].toMap()["big"].toBool(), true);
        QCOMPARE(witnesses[0].toMap()["color"].value<QColor>(), ThemeBridge::teal());
        QCOMPARE(model.view()["reconciler"].toList()[0].toMap()["color"].value<QColor>(), ThemeBridge::gold());
        // The figure's own name is never translated; its English name is.
        QVERIFY(model.view()["judgeTitle"].toString().contains(textOf((*cast)["judge"]["name"])));
        QCOMPARE(model.view()["askedLine"].toString(), QString("பயணம் · \u201CQ\u201D"));
    }

    void tarotRevealsOnlyAddAndAnewDrawHidesTheAnswer()
    {
        TarotScreenState state;
        state.setApp(_app.get());
        QSignalSpy revealed(&state, &TarotScreenState::revealedChanged);
        QVERIFY(state.draw("Will it go well?"));
        // Saved at the draw, before any card is turned.
        QCOMPARE(_app->history()->count(), 1);
        QCOMPARE(_app->history()->readings().front()->kind, QString("tarot"));
        QVERIFY(!state.allRevealed());

        revealed.clear();
        state.reveal(1);
        state.reveal(1);
        QCOMPARE(revealed.count(), 1);
        state.reveal(0);
        QVERIFY(!state.allRevealed());
        state.reveal(2);
        QVERIFY(state.allRevealed());
        state.revealAll();
        QCOMPARE(state.revealed(), QVariantList({ 0, 1, 2 }));

        TarotResultModel model(&_app->data());
        model.setCast(state.lastCast());
        model.setRevealed(state.revealed());
        QVERIFY(model.view()["allRevealed"].toBool());

        QVERIFY(state.draw(""));
        QVERIFY(!state.allRevealed());
        QCOMPARE(state.revealed(), QVariantList());
        model.setCast(state.lastCast());
        model.setRevealed(state.revealed());
        QVERIFY(!model.view()["allRevealed"].toBool());
        QCOMPARE(_app->history()->count(), 2);
    }

    void ramalCastIsShownAndSavedWithTheChosenTopic()
    {
        RamalScreenState state;
        state.setApp(_app.get());
        QVERIFY(!state.hasCast());
        state.setTopic("Travel");
        const int before = _app->history()->count();
        QVERIFY(state.cast("   "));
        QVERIFY(state.hasCast());
        const auto shown = state.lastCast().value<CastRef>();
        QCOMPARE(textOf((*shown)["question"]), QString());
        QCOMPARE(textOf((*shown)["topic"]), QString("Travel"));
        QCOMPARE(_app->history()->count(), before + 1);
        QCOMPARE(_app->history()->readings().front()->cast.dump(), shown->dump());
        // Choosing another topic leaves the shown result as it is.
        state.setTopic("Love");
        QCOMPARE(state.lastCast().value<CastRef>(), shown);
    }

    void historyRowsAndRemovalByIdentity()
    {
        MemoryPreferences preferences;
        History history(&preferences);
        const Json cast = Json::parse(R"({"question": "", "topic": "General", "verdict": "Favourable", "yesno": "Yes"})");
        auto older = QCoro::waitFor(history.add("ramal", cast));
        auto newer = QCoro::waitFor(history.add("ramal", cast));
        HistoryListModel model;
        model.setHistory(&history);
        QCOMPARE(model.count(), 2);
        const QModelIndex first = model.index(0);
        QCOMPARE(model.data(first, HistoryListModel::TitleRole).toString(), QString("Ramal / Prashna · Favourable (Yes)"));
        QCOMPARE(model.data(first, HistoryListModel::TitleColorRole).value<QColor>(), ThemeBridge::green());
        QCOMPARE(model.data(first, HistoryListModel::SubtitleRole).toString(), fmtIst(newer->at) + " · General");

        model.removeAt(1);
        QCOMPARE(history.count(), 1);
        QCOMPARE(history.readings().front(), newer);
        QCOMPARE(model.count(), 1);
    }

    void historySubtitleQuotesTheQuestionAndOtherKindsReadAsRamal()
    {
        SavedReading reading;
        reading.kind = "oracle";
        reading.at = 0;
        reading.cast = Json::parse(R"({"question": " Why? ", "topic": "Love", "verdict": "Balanced", "yesno": "Maybe"})");
        QCOMPARE(HistoryListModel::titleFor(reading), QString("Ramal / Prashna · Balanced (Maybe)"));
        QCOMPARE(HistoryListModel::subtitleFor(reading), QString("1 Jan 1970, 05:30 · Love · \u201CWhy?\u201D"));
    }
};

QTEST_MAIN(TestReadingModels)
#include "test_reading_models.moc"
