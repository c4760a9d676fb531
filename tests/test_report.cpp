#include "engine/elvane.h"
#include "i18n/i18n.h"
#include "report/razivud_edit.h"
#include "report/razivud_report.h"
#include "report/report_pdf.h"
#include "report/report_service.h"

#include "figure_rows.h"
#include "json_compare.h"
#include "test_app.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <deque>

using namespace elvane;
using namespace elvane::testing;

namespace {

const char* const kRamalTemplate
    = "The Judge is {name} ({en}) \u2014 {reading} For {lens}, the elvane's verdict is "
      "{verdict}. The Right Witness ({rw}) shows the matter as it now stands; the Left "
      "Witness ({lw}) shows where it is heading.";

// Hindi has the report's fixed texts; Tamil has some of them too, which the report must not use.
Json catalog()
{
    return Json {
        { "hi",
            {
                { "Ramal / Prashna Elvane", "रमल / प्रश्न एल्वेन" },
                { "Tarot Elvane", "टैरो एल्वेन" },
                { "The Ramal elvane is offered for guidance and reflection only.",
                    "रमल एल्वेन केवल सलाह देता है।" },
                { "Your question", "आपका सवाल" },
                { "Topic", "विषय" },
                { "Travel", "सफर" },
                { "The Judge", "न्यायकर्ता" },
                { "The Witnesses", "गवाह" },
                { "Right Witness", "दायाँ गवाह" },
                { "E2,2,1,1", "हर्ष" },
                { "Favourable", "शुभ" },
                { "Reversed", "उल्टा" },
            } },
        { "ta",
            {
                { "Your question", "உங்கள் கேள்வி" },
                { "Topic", "தலைப்பு" },
                { "Travel", "பயணம்" },
                { "The Judge", "நீதிபதி" },
                { "Ramal / Prashna Elvane", "ரமல்" },
                { kRamalTemplate, "நீதிபதி {name}: {reading} {lens} \u2014 {verdict}." },
                { "your journey", "உங்கள் பயணம்" },
                { "Favourable", "சாதகம்" },
            } },
    };
}

// Sixteen figures named after their rows, so the expected texts show which record was used.
Json ramalSection()
{
    Json figures = Json::array();
    for (int code = 0; code < 16; ++code) {
        const auto [rows, key] = figureRows(code);
        figures.push_back(Json { { "rows", rows }, { "name", "N" + key }, { "en", "E" + key },
            { "planet", "P" + key }, { "reading", "Reading " + key + "." }, { "verdict", "Favourable" },
            { "yesno", "Y" + key }, { "advice", "Advice " + key + "." } });
    }
    return Json { { "figures", figures }, { "lens", { { "Travel", "your journey" } } } };
}

Json tarotSection()
{
    Json cards = Json::array();
    for (const char* name : { "A", "B", "C", "D" }) {
        cards.push_back(Json { { "name", name }, { "roman", "I" }, { "upright", std::string(name) + " up" },
            { "reversed", std::string(name) + " down" }, { "tone", 1 } });
    }
    return Json { { "cards", cards }, { "positions", { "Situation", "Advice", "Outcome" } },
        { "lens", { { "Love", "the heart" } } } };
}

// Mothers 1,2,2,1 / 2,2,1,1 / 1,1,1,2 / 2,1,2,2: the Judge is 2,2,1,1, the Right Witness 2,2,2,2,
// the Left Witness 2,2,1,1 and the Reconciler 1,2,1,2.
const std::deque<int> kRainMothers { 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1 };

Json scripted(std::deque<int> draws, const std::function<std::optional<Json>()>& cast)
{
    ScopedRandomSource source([&draws](int) {
        const int draw = draws.front();
        draws.pop_front();
        return draw;
    });
    const auto made = cast();
    if (!made)
        qFatal("fixture: no cast");
    return *made;
}

Json blk(const char* kind, const char* text)
{
    return Json::array({ kind, text });
}

Json tableOf(Json rows)
{
    return Json::array({ "tbl", std::move(rows), Json::array({ 0.2, 0.3, 0.5 }) });
}

// The PDF's text as pdftotext gives it, with every run of white space made one space and Latin
// ligatures ("ﬀ") spelt out.
QString pdfText(const QString& path, const QStringList& options = {})
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), options + QStringList { "-enc", "UTF-8", path, "-" });
    if (!process.waitForFinished(30000))
        return QStringLiteral("(pdftotext did not finish)");
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

QByteArray sha(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT

    std::shared_ptr<const ElvaneData> _data;
    std::unique_ptr<TestApp> _app;

    CastPtr rainCast(const QString& question = QStringLiteral("Will it rain?"))
    {
        return Cast::ramal(scripted(kRainMothers, [&] { return ramalCast(*_data, question, "Travel"); }));
    }

    // Draws D reversed, B upright and C reversed (the outcome).
    CastPtr loveDraw(const QString& question = {})
    {
        return Cast::tarot(
            scripted({ 3, 1, 1, 0, 1, 1 }, [&] { return tarotCast(*_data, question, "Love"); }));
    }

    // A fresh app on the fixture's data and catalogue, with `service` making its reports (a fake
    // when none is given).
    void startApp(std::unique_ptr<ReportService> service = nullptr)
    {
        _app.reset();
        _app = std::make_unique<TestApp>(
            TestAppOptions { .catalogue = QByteArray::fromStdString(catalog().dump()),
                .loadData = false,
                .reports = std::move(service) });
        _app->app().setData(_data);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(
            !QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
        QString error;
        _data
            = ElvaneData::fromJson(Json { { "tarot", tarotSection() }, { "ramal", ramalSection() } }, &error);
        QVERIFY2(_data, qPrintable(error));
    }

    void init() { startApp(); }
    void cleanup() { _app.reset(); }

    void ramalDocumentInFull()
    {
        const ElvaneRazivud report = ElvaneRazivud::build("ramal", *rainCast(), *_data);
        const Json expected {
            { "title", "Ramal / Prashna Elvane" },
            { "subtitle", "Will it rain?" },
            { "lang", "en" },
            { "accent", "#92400e" },
            { "disclaimer", "The Ramal elvane is offered for guidance and reflection only." },
            { "blocks",
                Json::array({
                    blk("p", "Your question: \u201CWill it rain?\u201D · Topic: Travel"),
                    blk("h2", "The Judge: N2,2,1,1 (E2,2,1,1) · P2,2,1,1"),
                    blk("p", "Favourable · Y2,2,1,1"),
                    blk("p", "Reading 2,2,1,1."),
                    blk("p", "Advice: Advice 2,2,1,1."),
                    blk("p",
                        "The Judge is N2,2,1,1 (E2,2,1,1) \u2014 Reading 2,2,1,1. For your journey, the "
                        "elvane's "
                        "verdict is favourable. The Right Witness (N2,2,2,2) shows the matter as it now "
                        "stands; the "
                        "Left Witness (N2,2,1,1) shows where it is heading."),
                    blk("h2", "The Witnesses"),
                    tableOf(Json::array({
                        Json::array(
                            { "Right Witness", "N2,2,2,2 (E2,2,2,2) · P2,2,2,2", "Reading 2,2,2,2." }),
                        Json::array({ "Left Witness", "N2,2,1,1 (E2,2,1,1) · P2,2,1,1", "Reading 2,2,1,1." }),
                        Json::array({ "Reconciler", "N1,2,1,2 (E1,2,1,2) · P1,2,1,2", "Reading 1,2,1,2." }),
                    })),
                }) },
        };
        QCOMPARE_JSON(report.document, expected);
        QCOMPARE(report.fileName, QString("ramal-reading.pdf"));
        QVERIFY2(
            QRegularExpression("^ae-ramal-\\d+-en$").match(report.key).hasMatch(), qPrintable(report.key));
    }

    // Without a question the topic is the subtitle and no question paragraph comes first;
    // only the outcome card's orientation is named in the paragraph, every card's in the table.
    void tarotDocumentInFull()
    {
        const ElvaneRazivud report = ElvaneRazivud::build("tarot", *loveDraw(), *_data);
        const Json expected {
            { "title", "Tarot Elvane" },
            { "subtitle", "Love" },
            { "lang", "en" },
            { "accent", "#6d28d9" },
            { "disclaimer", "The Tarot elvane is offered for guidance and reflection only." },
            { "blocks",
                Json::array({
                    blk("h2", "A Three-Card Reading"),
                    tableOf(Json::array({
                        Json::array({ "Situation", "D (Reversed)", "D down" }),
                        Json::array({ "Advice", "B (Upright)", "B up" }),
                        Json::array({ "Outcome", "C (Reversed)", "C down" }),
                    })),
                    blk("h2", "Reading"),
                    blk("p", "Challenging · No"),
                    blk("p",
                        "For the heart: the situation is coloured by D (D down). The cards advise B \u2014 B "
                        "up. The "
                        "likely outcome, C reversed, points to C down. Overall the reading is challenging."),
                }) },
        };
        QCOMPARE_JSON(report.document, expected);
        QCOMPARE(report.fileName, QString("tarot-reading.pdf"));
        QVERIFY2(
            QRegularExpression("^ae-tarot-\\d+-en$").match(report.key).hasMatch(), qPrintable(report.key));
    }

    void reportLanguage_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("firstBlock");
        QTest::addColumn<QString>("judgeHeading");
        QTest::addColumn<QString>("composed");
        QTest::addColumn<QString>("disclaimer");

        const QString english
            = "The Judge is N2,2,1,1 (E2,2,1,1) \u2014 Reading 2,2,1,1. For your journey, the "
              "elvane's verdict is favourable. The Right Witness (N2,2,2,2) shows the matter as it "
              "now stands; the Left Witness (N2,2,1,1) shows where it is heading.";
        QTest::newRow("English") << "en"
                                 << "Will it rain?"
                                 << "en"
                                 << "Ramal / Prashna Elvane"
                                 << "Will it rain?"
                                 << "[\"p\",\"Your question: \u201CWill it rain?\u201D · Topic: Travel\"]"
                                 << "The Judge: N2,2,1,1 (E2,2,1,1) · P2,2,1,1" << english
                                 << "The Ramal elvane is offered for guidance and reflection only.";
        // The paragraph follows the app's language: no Hindi template, so Hindi values in English.
        QTest::newRow("Hindi: translated, the question unchanged")
            << "hi"
            << "Will it rain?"
            << "hi"
            << "रमल / प्रश्न एल्वेन"
            << "Will it rain?"
            << "[\"p\",\"आपका सवाल: \u201CWill it rain?\u201D · विषय: सफर\"]"
            << "न्यायकर्ता: N2,2,1,1 (हर्ष) · P2,2,1,1"
            << "The Judge is N2,2,1,1 (हर्ष) \u2014 Reading 2,2,1,1. For your journey, the elvane's verdict "
               "is शुभ. "
               "The Right Witness (N2,2,2,2) shows the matter as it now stands; the Left Witness (N2,2,1,1) "
               "shows "
               "where it is heading."
            << "रमल एल्वेन केवल सलाह देता है।";
        QTest::newRow("Hindi without a question") << "hi"
                                                  << ""
                                                  << "hi"
                                                  << "रमल / प्रश्न एल्वेन"
                                                  << "सफर"
                                                  << "[\"h2\",\"न्यायकर्ता: N2,2,1,1 (हर्ष) · P2,2,1,1\"]"
                                                  << "न्यायकर्ता: N2,2,1,1 (हर्ष) · P2,2,1,1"
                                                  << "The Judge is N2,2,1,1 (हर्ष) \u2014 Reading 2,2,1,1. "
                                                     "For your journey, the elvane's verdict is शुभ. "
                                                     "The Right Witness (N2,2,2,2) shows the matter as it "
                                                     "now stands; the Left Witness (N2,2,1,1) shows "
                                                     "where it is heading."
                                                  << "रमल एल्वेन केवल सलाह देता है।";
        QTest::newRow("Tamil: English report, Tamil paragraph")
            << "ta"
            << "Will it rain?"
            << "en"
            << "Ramal / Prashna Elvane"
            << "Will it rain?"
            << "[\"p\",\"Your question: \u201CWill it rain?\u201D · Topic: Travel\"]"
            << "The Judge: N2,2,1,1 (E2,2,1,1) · P2,2,1,1"
            << "நீதிபதி N2,2,1,1: Reading 2,2,1,1. உங்கள் பயணம் \u2014 சாதகம்."
            << "The Ramal elvane is offered for guidance and reflection only.";
    }

    void reportLanguage()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QString, question);
        QFETCH(QString, lang);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, firstBlock);
        QFETCH(QString, judgeHeading);
        QFETCH(QString, composed);
        QFETCH(QString, disclaimer);

        const CastPtr cast = rainCast(question);
        setLang(appLanguage);
        const ElvaneRazivud report = ElvaneRazivud::build("ramal", *cast, *_data);
        const Json& doc = report.document;
        const Json& blocks = doc["blocks"];
        QCOMPARE(textOf(doc["lang"]), lang);
        QCOMPARE(textOf(doc["title"]), title);
        QCOMPARE(textOf(doc["subtitle"]), subtitle);
        QCOMPARE(QString::fromStdString(blocks[0].dump()), firstBlock);
        QCOMPARE(textOf(blocks[question.isEmpty() ? 0 : 1][1]), judgeHeading);
        // The composed paragraph stands right before the witnesses' heading and table.
        QCOMPARE(textOf(blocks[blocks.size() - 3][1]), composed);
        QCOMPARE(textOf(doc["disclaimer"]), disclaimer);
        QVERIFY(report.key.endsWith("-" + appLanguage));
    }

    void orientationWord_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QByteArray>("reversed");
        QTest::addColumn<QString>("middleCell");
        QTest::newRow("true") << "en" << QByteArray("true") << "C (Reversed)";
        QTest::newRow("false") << "en" << QByteArray("false") << "C (Upright)";
        QTest::newRow("text true is not true") << "en" << QByteArray("\"true\"") << "C (Upright)";
        QTest::newRow("one is not true") << "en" << QByteArray("1") << "C (Upright)";
        QTest::newRow("missing") << "en" << QByteArray("null") << "C (Upright)";
        QTest::newRow("Hindi") << "hi" << QByteArray("true") << "C (उल्टा)";
    }

    void orientationWord()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QByteArray, reversed);
        QFETCH(QString, middleCell);
        Json cast = loveDraw()->json();
        cast["cards"][2]["reversed"] = Json::parse(reversed.toStdString());
        setLang(appLanguage);
        const Json rows = ElvaneRazivud::build("tarot", *Cast::tarot(cast), *_data).document["blocks"][1][1];
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(textOf(rows[2][1]), middleCell);
    }

    void keysTellReadingsAndLanguagesApart()
    {
        const CastPtr rain = rainCast();
        const CastPtr other = Cast::ramal(
            scripted(std::deque<int>(16, 0), [&] { return ramalCast(*_data, "Will it rain?", "Travel"); }));
        const QString rainKey = ElvaneRazivud::build("ramal", *rain, *_data).key;
        QCOMPARE(ElvaneRazivud::build("ramal", *Cast::ramal(rain->json()), *_data).key, rainKey);
        QVERIFY(ElvaneRazivud::build("ramal", *other, *_data).key != rainKey);
        QVERIFY(ElvaneRazivud::build("tarot", *loveDraw(), *_data).key
            != ElvaneRazivud::build("tarot", *loveDraw("Q"), *_data).key);
        setLang("hi");
        const QString hindiKey = ElvaneRazivud::build("ramal", *rain, *_data).key;
        QCOMPARE(hindiKey, QString(rainKey).replace(QRegularExpression("-en$"), "-hi"));
    }

    void buttonHandsTheReportToTheService_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("Ramal saved") << "ramal" << true << "Report saved to /reports/report.pdf";
        QTest::newRow("Tarot failed") << "tarot" << false << "The report could not be made: the disk is full";
    }

    void buttonHandsTheReportToTheService()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        FakeReportService& service = *_app->reports();
        service.hold = true;
        service.answer = ok ? ReportResult { true, "/reports/report.pdf", {} }
                            : ReportResult { false, {}, "the disk is full" };
        RazivudButtonState state;
        state.setApp(&_app->app());
        const CastPtr cast = kind == "tarot" ? loveDraw() : rainCast();

        state.open(); // no cast yet: nothing to hand over
        QCOMPARE(service.calls.size(), 0);
        QVERIFY(state.key().isEmpty());

        state.setKind(kind);
        state.setCast(cast);
        const ElvaneRazivud expected = ElvaneRazivud::build(kind, *cast, *_data);
        QCOMPARE(state.key(), expected.key);
        QSignalSpy busy(&state, &RazivudButtonState::busyChanged);

        state.open();
        QVERIFY(state.busy());
        QCOMPARE(state.message(), QString("Making the report\u2026"));
        state.open(); // the button is disabled while busy
        QCOMPARE(service.calls.size(), 1);
        QCOMPARE_JSON(service.calls[0].document, expected.document);
        QCOMPARE(service.calls[0].fileName, kind + "-reading.pdf");

        service.release();
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.message(), message);
        QCOMPARE(busy.count(), 2);

        // A saved report can be opened again, or shown in its folder; a failed one offers neither.
        QCOMPARE(state.savedPath(), ok ? QString("/reports/report.pdf") : QString());
        state.openSaved();
        state.showSavedInFolder();
        const QList<QUrl> opened = ok
            ? QList<QUrl> { QUrl::fromLocalFile("/reports/report.pdf"), QUrl::fromLocalFile("/reports") }
            : QList<QUrl> {};
        QCOMPARE(_app->launcher().opened, opened);
    }

    void newKeyStartsTheButtonAgain()
    {
        FakeReportService& service = *_app->reports();
        service.hold = true;
        RazivudButtonState state;
        state.setApp(&_app->app());
        const CastPtr cast = rainCast();
        state.setCast(cast);
        QSignalSpy keys(&state, &RazivudButtonState::keyChanged);

        state.setCast(Cast::ramal(cast->json())); // the same reading again
        QCOMPARE(keys.count(), 0);

        state.open();
        QVERIFY(state.busy());
        const QString englishKey = state.key();
        setLang("hi");
        QCOMPARE(keys.count(), 1);
        QVERIFY(state.key() != englishKey);
        QVERIFY(!state.busy());
        QVERIFY(state.message().isEmpty());

        // The answer for the English report no longer speaks to the Hindi button.
        service.release();
        QCoreApplication::processEvents();
        QVERIFY(!state.busy());
        QVERIFY(state.message().isEmpty());

        state.open();
        QCOMPARE(service.calls.size(), 2);
        QCOMPARE_JSON(service.calls[1].document["lang"], Json("hi"));
        QTRY_VERIFY(!state.busy());

        state.setCast(loveDraw());
        QCOMPARE(keys.count(), 2);
    }

    void pdfHoldsTheReport_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QStringList>("inOrder");
        // Words whose letters pdftotext gives back one to one; conjuncts and vowel signs drawn as
        // one glyph do not come back as text.
        QTest::newRow("Hindi") << "hi"
                               << QStringList { "रमल", "Will it rain?", "आपका सवाल", "N2,2,1,1",
                                      "Advice 2,2,1,1.", "गवाह", "दायाँ गवाह",
                                      "N1,2,1,2 (E1,2,1,2) · P1,2,1,2", "रमल", "केवल सलाह" };
        QTest::newRow("Tamil") << "ta"
                               << QStringList { "Ramal / Prashna Elvane", "Will it rain?",
                                      "Your question: \u201CWill it rain?\u201D · Topic: Travel",
                                      "The Judge: N2,2,1,1 (E2,2,1,1) · P2,2,1,1", "பயண", "The Witnesses",
                                      "Right Witness", "Reconciler",
                                      "The Ramal elvane is offered for guidance and reflection only." };
    }

    void pdfHoldsTheReport()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QStringList, inOrder);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        RecordingUrlLauncher viewer;
        PdfReportService service(folder.path() + "/Documents", viewer);
        setLang(appLanguage);
        const ElvaneRazivud report = ElvaneRazivud::build("ramal", *rainCast(), *_data);

        const ReportResult result = QCoro::waitFor(service.deliver(report.document, report.fileName));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.path, folder.path() + "/Documents/ramal-reading.pdf");
        QCOMPARE(viewer.opened, QList<QUrl> { QUrl::fromLocalFile(result.path) });

        const QString text = pdfText(result.path);
        qsizetype from = 0;
        for (const QString& expected : inOrder) {
            const qsizetype at = text.indexOf(expected, from);
            QVERIFY2(at >= 0,
                qPrintable(QString("\"%1\" missing after %2 in: %3").arg(expected).arg(from).arg(text)));
            from = at + expected.size();
        }
    }

    // The PDF's text layer cannot show shaping, so this looks at the glyphs the report's fonts give.
    void indianScriptsAreShaped_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("family");
        QTest::newRow("Devanagari conjuncts") << "प्रश्न"
                                              << "Noto Sans Devanagari";
        QTest::newRow("Tamil vowel signs") << "நீதிபதி"
                                           << "Noto Sans Tamil";
    }

    void indianScriptsAreShaped()
    {
        QFETCH(QString, word);
        QFETCH(QString, family);
        QFont font;
        font.setFamilies(reportFontFamilies(word));
        QTextLayout layout(word, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto runs = layout.glyphRuns();
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].rawFont().familyName(), family);
        QVERIFY2(runs[0].glyphIndexes().size() < word.size(), "letters joined into fewer glyphs");
    }

    void reportsAreNeverOverwritten()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        RecordingUrlLauncher viewer;
        PdfReportService service(folder.path(), viewer);
        const ElvaneRazivud report = ElvaneRazivud::build("tarot", *loveDraw(), *_data);

        QStringList paths;
        QByteArray first;
        for (int i = 0; i < 3; ++i) {
            const ReportResult result = QCoro::waitFor(service.deliver(report.document, report.fileName));
            QVERIFY2(result.ok, qPrintable(result.reason));
            paths << result.path;
            if (i == 0)
                first = sha(result.path);
        }
        const QString dir = folder.path() + "/";
        QCOMPARE(paths,
            (QStringList {
                dir + "tarot-reading.pdf", dir + "tarot-reading (2).pdf", dir + "tarot-reading (3).pdf" }));
        QList<QUrl> opened;
        for (const auto& path : paths)
            opened << QUrl::fromLocalFile(path);
        QCOMPARE(viewer.opened, opened);
        QCOMPARE(filesIn(folder.path()),
            (QStringList { "tarot-reading (2).pdf", "tarot-reading (3).pdf", "tarot-reading.pdf" }));
        QVERIFY(!first.isEmpty());
        QCOMPARE(sha(paths[0]), first);
        QVERIFY(pdfText(paths[0]).contains("Tarot Elvane"));
        QVERIFY(pdfText(paths[2]).contains("C (Reversed)"));
    }

    void tableColumnsTakeTheirShares_data()
    {
        QTest::addColumn<QList<double>>("widths");
        QTest::newRow("the report's 0.2, 0.3, 0.5") << QList<double> { 0.2, 0.3, 0.5 };
        QTest::newRow("other shares") << QList<double> { 0.5, 0.25, 0.25 };
    }

    void tableColumnsTakeTheirShares()
    {
        QFETCH(QList<double>, widths);
        const Json document { { "title", "T" }, { "subtitle", "S" }, { "lang", "en" },
            { "accent", "#92400e" }, { "disclaimer", "D" },
            { "blocks",
                Json::array(
                    { Json::array({ "tbl", Json::array({ Json::array({ "Alpha", "Bravo", "Charlie" }) }),
                        Json::array({ widths[0], widths[1], widths[2] }) }) }) } };
        QTemporaryDir folder;
        RecordingUrlLauncher viewer;
        const ReportResult result
            = QCoro::waitFor(PdfReportService(folder.path(), viewer).deliver(document, "t.pdf"));
        QVERIFY2(result.ok, qPrintable(result.reason));

        QProcess process;
        process.start("pdftotext", { "-bbox", result.path, "-" });
        QVERIFY(process.waitForFinished(30000));
        const QString boxes = QString::fromUtf8(process.readAllStandardOutput());
        auto left = [&](const QString& word) {
            const auto match
                = QRegularExpression("<word xMin=\"([0-9.]+)\"[^>]*>" + word + "</word>").match(boxes);
            return match.hasMatch() ? match.captured(1).toDouble() : -1000.0;
        };
        // A4 is 595.28 points wide; 18 mm margins leave 493.2 points of text width.
        const double textWidth = 595.28 - 2 * 18 / 25.4 * 72;
        const double alpha = left("Alpha");
        QVERIFY2(qAbs(alpha - 18 / 25.4 * 72) < 8, qPrintable(QString::number(alpha)));
        QVERIFY2(qAbs((left("Bravo") - alpha) / textWidth - widths[0]) < 0.01, qPrintable(boxes));
        QVERIFY2(
            qAbs((left("Charlie") - alpha) / textWidth - widths[0] - widths[1]) < 0.01, qPrintable(boxes));
    }

    // Texts are printed as they are: markup in a question is not markup in the report.
    void textsArePlainText()
    {
        const QString question = "<b>Will</b> it & <i>rain</i>? &amp; <br>";
        const ElvaneRazivud report = ElvaneRazivud::build("ramal", *rainCast(question), *_data);
        QCOMPARE(textOf(report.document["subtitle"]), question);
        QTemporaryDir folder;
        RecordingUrlLauncher viewer;
        const ReportResult result = QCoro::waitFor(
            PdfReportService(folder.path(), viewer).deliver(report.document, report.fileName));
        QVERIFY2(result.ok, qPrintable(result.reason));
        const QString text = pdfText(result.path);
        QVERIFY2(text.startsWith(
                     "Ramal / Prashna Elvane " + question + " Your question: \u201C" + question + "\u201D"),
            qPrintable(text));
    }

    void oddDocumentsStillRender_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown and empty blocks are passed over") << QByteArray(
            "{\"title\": \"T\", \"blocks\": [[], \"p\", [\"quote\", \"Q\"], [\"p\", \"Kept\"]]}")
                                                                  << "T Kept";
        QTest::newRow("ragged table with unusable widths") << QByteArray(
            "{\"title\": \"T\", \"blocks\": [[\"tbl\", [[\"a\"], [\"b\", \"c\", \"d\", \"e\"]], [1, "
            "\"x\"]]]}") << "T a b c d e";
        QTest::newRow("blocks not a list, numbers as texts")
            << QByteArray("{\"title\": 7, \"subtitle\": null, \"accent\": \"not a colour\", \"blocks\": {}}")
            << "7";
    }

    void oddDocumentsStillRender()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, text);
        QTemporaryDir folder;
        RecordingUrlLauncher viewer;
        const ReportResult result = QCoro::waitFor(
            PdfReportService(folder.path(), viewer).deliver(Json::parse(document.toStdString()), "o.pdf"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(pdfText(result.path), text);
    }

    void unusableTargetsFail_data()
    {
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("place");
        // The service names the place it could not write to; a name with a path in it is
        // refused before anything is created.
        QTest::newRow("folder below a file") << "file/reports"
                                             << "ramal-reading.pdf"
                                             << "%1";
        QTest::newRow("read-only folder") << "locked"
                                          << "ramal-reading.pdf"
                                          << "%1/ramal-reading.pdf";
        QTest::newRow("name climbing out") << "reports"
                                           << "../ramal-reading.pdf"
                                           << "%1/../ramal-reading.pdf";
        QTest::newRow("Windows separator") << "reports"
                                           << "..\\ramal-reading.pdf"
                                           << "%1/..\\ramal-reading.pdf";
        QTest::newRow("drive prefix") << "reports"
                                      << "C:ramal-reading.pdf"
                                      << "%1/C:ramal-reading.pdf";
        QTest::newRow("parent folder") << "reports"
                                       << ".."
                                       << "%1/..";
        QTest::newRow("no name") << "reports"
                                 << ""
                                 << "%1/";
    }

    void unusableTargetsFail()
    {
        QFETCH(QString, subfolder);
        QFETCH(QString, fileName);
        QFETCH(QString, place);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QFile blocker(root.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = root.filePath(subfolder);
        if (subfolder == "locked") {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("this user may write into read-only folders");
            }
        }
        RecordingUrlLauncher viewer;
        const ReportResult result = QCoro::waitFor(
            PdfReportService(folder, viewer)
                .deliver(ElvaneRazivud::build("ramal", *rainCast(), *_data).document, fileName));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!result.ok);
        QCOMPARE(
            result.reason, QDir::toNativeSeparators(place.replace("%1", folder)) + " could not be written");
        QVERIFY(viewer.opened.isEmpty());
        QCOMPARE(filesIn(root.path()), QStringList { "file" });
        QVERIFY(filesIn(folder).isEmpty());
    }

    void failedReportReachesTheButton()
    {
        QTemporaryDir root;
        QFile blocker(root.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecordingUrlLauncher viewer;
        startApp(std::make_unique<PdfReportService>(root.filePath("file/reports"), viewer));
        RazivudButtonState state;
        state.setApp(&_app->app());
        state.setCast(rainCast());

        state.open();
        QVERIFY(state.busy());
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.message(),
            "The report could not be made: " + QDir::toNativeSeparators(root.filePath("file/reports"))
                + " could not be written");
        QVERIFY(viewer.opened.isEmpty());
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
