/*
 * Checks reports made from a Ramal or Tarot cast, from the JSON document through the PDF on disk
 * to the button that asks for it. Casts come from scripted draws, so exact texts can be expected:
 * ElvaneRazivud::build() turns a cast into a document, a file name and a key, and a report service
 * delivers the document. The button is mostly tested against a fake service and launcher, while
 * the PDF tests write into temporary folders and read the result back with pdftotext and pdffonts.
 * initTestCase() loads the shared data once and init() starts a new app before each test, which
 * matters because tests change the language and leave it changed.
 */
#include "engine/elvane.h"
#include "i18n/i18n.h"
#include "report/razivud_edit.h"
#include "report/razivud_report.h"
#include "report/report_pdf.h"
#include "report/report_service.h"
#include "utils/messages.h"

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
#include <deque>

using namespace elvane;
using namespace elvane::testing;

namespace {

// This text is also the key under which catalog() holds the Tamil paragraph, so it has to match
// the report's own English template letter for letter. With one character different the lookup
// would miss, and the Tamil rows would get the English paragraph.
const char* const kRamalTemplate
    = "The Judge is {name} ({en}) \u2014 {reading} For {lens}, the elvane's verdict is "
      "{verdict}. The Right Witness ({rw}) shows the matter as it now stands; the Left "
      "Witness ({lw}) shows where it is heading.";

// Hindi has the report's fixed texts; Tamil has some of them too, which the report must not use.
Json catalog()
{
    // The gaps are as deliberate as the entries, since a text without a translation stays English.
    // Hindi has no "Advice", so its report reads "Advice: Advice 2,2,1,1.", and no "your journey",
    // so its paragraph keeps those words. "E2,2,1,1" is the one figure name translated, which
    // shows that names go through the catalogue too.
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
    // The codes 0 to 15 cover the sixteen ways to fill four rows with 1 or 2, so whatever figure a
    // cast reaches has a record. The verdict is the same for all of them; the name, planet,
    // reading and advice carry the key, for example "N2,2,1,1" and "Reading 2,2,1,1."
    Json figures = Json::array();
    for (int code = 0; code < 16; ++code) {
        const auto [rows, key] = figureRows(code);
        figures.push_back(Json { { "rows", rows }, { "name", "N" + key }, { "en", "E" + key },
            { "planet", "P" + key }, { "reading", "Reading " + key + "." }, { "verdict", "Favourable" },
            { "yesno", "Y" + key }, { "advice", "Advice " + key + "." } });
    }
    return Json { { "figures", figures }, { "lens", { { "Travel", "your journey" } } } };
}

// Four cards are one more than a draw takes, so the scripted indices have something to choose
// from. Each card's two texts differ only in "up" and "down", which shows in the report whether
// the upright or the reversed meaning was used.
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

// Runs `cast` with a random source that hands out `draws` from the front, one for each request.
// The script must hold at least as many numbers as the cast asks for, because front() needs a
// deque that is not empty. The deque is taken by value, so a constant such as kRainMothers can be
// used again and again.
Json scripted(std::deque<int> draws, const std::function<std::optional<Json>()>& cast)
{
    ScopedRandomSource source([&draws](int) {
        // The upper bound passed to the source is ignored, so each scripted number has to lie in
        // the range the cast expects at that point.
        const int draw = draws.front();
        draws.pop_front();
        return draw;
    });
    const auto made = cast();
    // This helper returns a value, so it can't use QVERIFY, which returns from a void function. A
    // cast that was not made ends the whole run here instead of giving later checks an empty
    // document.
    if (!made)
        qFatal("fixture: no cast");
    return *made;
}

// One text block of a document, such as ["h2", "The Witnesses"]. A list of these pairs has to be
// built with Json::array: a plain braced list whose entries are all pairs starting with a text
// becomes an object, as in catalog(), and would lose the order of the blocks.
Json blk(const char* kind, const char* text)
{
    return Json::array({ kind, text });
}

// A table block has three parts: the kind, the rows and the share of the text width for each
// column. The shares 0.2, 0.3 and 0.5 add up to 1 and are the ones both kinds of report are
// expected to use.
Json tableOf(Json rows)
{
    return Json::array({ "tbl", std::move(rows), Json::array({ 0.2, 0.3, 0.5 }) });
}

// The PDF's text as pdftotext gives it, with every run of white space made one space and Latin
// ligatures ("ﬀ") spelt out.
QString pdfText(const QString& path, const QStringList& options = {})
{
    QProcess process;
    // The final "-" makes pdftotext write to its standard output, so no text file is left beside
    // the PDF. A tool that hangs gives a message in place of the text, which then shows up in the
    // failed comparison.
    process.start(QStringLiteral("pdftotext"), options + QStringList { "-enc", "UTF-8", path, "-" });
    if (!process.waitForFinished(30000))
        return QStringLiteral("(pdftotext did not finish)");
    // pdftotext marks the direction of right-to-left lines with embedding marks of its own.
    static const QRegularExpression embedding(QStringLiteral("[\\x{202A}-\\x{202E}]"));
    // The marks are removed before the white space is joined, so that one standing alone between
    // two spaces leaves no double space. Page breaks arrive as form feeds, which simplified()
    // counts as white space, so the text of several pages runs on as one line.
    return QString::fromUtf8(process.readAllStandardOutput())
        .remove(embedding)
        .normalized(QString::NormalizationForm_KC)
        .simplified();
}

// The text as pdfText() compares it.
QString normal(const QString& text)
{
    // Has to apply the same normalisation and spacing as the end of pdfText(). With a different
    // form here, equal words could be spelt with different code points and never match.
    return text.normalized(QString::NormalizationForm_KC).simplified();
}

// The fonts the PDF embeds, by their PostScript names without the subset tag ("NotoSans-Bold").
QStringList pdfFaces(const QString& path)
{
    // Reads the first column of the table pdffonts prints. Its result is sorted and holds each
    // name once, so the expected lists must be in the same order: "NotoSans-Bold" comes before
    // "NotoSansTamil-Regular" because "-" sorts before letters.
    QProcess process;
    process.start(QStringLiteral("pdffonts"), { path });
    if (!process.waitForFinished(30000))
        return { QStringLiteral("(pdffonts did not finish)") };
    QStringList faces;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    // The first two lines are the column titles and the dashes below them. On the others the name
    // ends at the first space, and what follows the last "+" is kept, so "ABCDEF+NotoSans-Bold"
    // gives "NotoSans-Bold" and a name without a tag stays as it is.
    for (const QString& line : lines.mid(2)) {
        const QString name = line.section(u' ', 0, 0).section(u'+', -1);
        if (!name.isEmpty() && !faces.contains(name))
            faces << name;
    }
    faces.sort();
    return faces;
}

// A word as pdftotext -bbox places it: on which page (from 0) and where, in points from the
// page's top left.
struct WordBox {
    int page;
    QRectF box;
    QString text;
};

// Gets the words in the order pdftotext lists them, which the order checks of
// longReportsBreakAcrossPages() rest on. If the tool doesn't finish, the list is empty, so a
// caller has to check for that before it concludes anything from the words.
QList<WordBox> pdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), { "-bbox", "-enc", "UTF-8", path, "-" });
    if (!process.waitForFinished(30000))
        return {};
    static const QRegularExpression word(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    QList<WordBox> words;
    // Starts one below the first page, because the page's own tag comes before its words and
    // raises the count to 0.
    int page = -1;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
    for (const QString& line : lines) {
        if (line.contains("<page "))
            ++page;
        // The output puts one word on a line, so one match per line is enough. The four numbers
        // are left, top, right and bottom, which become the two corners of the box. The text is
        // kept as the output spells it, without the normalisation of pdfText(), so it suits plain
        // words such as "row12a".
        const auto match = word.match(line);
        if (match.hasMatch()) {
            words.append({ page,
                QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                    QPointF(match.captured(3).toDouble(), match.captured(4).toDouble())),
                match.captured(5) });
        }
    }
    return words;
}

// A file that can't be opened gives an empty array, and two of those would compare equal. A caller
// that compares two hashes must therefore make sure that one of them is not empty.
QByteArray sha(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Folders are left out, also when a link leads to one, and a folder that doesn't exist gives an
// empty list. The order is by name, in which "a (2).pdf" comes before "a.pdf" because a space
// sorts before a dot.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The private slots are run by Qt Test, and a slot ending in _data fills the rows for the test of
// the same name. The data is read-only and shared by the whole run; the app is replaced for each
// test, so calls and messages recorded by its fakes don't leak from one test into another.
class TestReport : public QObject {
    Q_OBJECT

    std::shared_ptr<const ElvaneData> _data;
    // Holds the fakes the button tests look into, reports() and launcher(), so references to them
    // are good only until startApp() or cleanup() runs.
    std::unique_ptr<TestApp> _app;

    // A draw of 0 makes a row of 1 and a draw of 1 a row of 2, so the first four draws 0,1,1,0 are
    // the Mother 1,2,2,1. The Judge is the sum of the two Witnesses, row by row, an odd sum giving
    // 1 and an even one 2: 2+2, 2+2, 2+1 and 2+1 make 2,2,1,1. Made anew with the same question,
    // the cast has the same figures.
    CastPtr rainCast(const QString& question = QStringLiteral("Will it rain?"))
    {
        return Cast::ramal(scripted(kRainMothers, [&] { return ramalCast(*_data, question, "Travel"); }));
    }

    // Draws D reversed, B upright and C reversed (the outcome).
    CastPtr loveDraw(const QString& question = {})
    {
        // The draws come in pairs, a card's index and then 1 for reversed or 0 for upright, and a
        // drawn card leaves the pack. Index 3 of A, B, C, D is D; index 1 of A, B, C is B; index 1
        // of A, C is C. Drawing the second index 1 from the full pack would give B again.
        return Cast::tarot(
            scripted({ 3, 1, 1, 0, 1, 1 }, [&] { return tarotCast(*_data, question, "Love"); }));
    }

    // A fresh app on the fixture's data and catalogue, with `service` making its reports (a fake
    // when none is given).
    void startApp(std::unique_ptr<ReportService> service = nullptr)
    {
        // Assigning the new app directly would build it while the old one still exists. Resetting
        // first makes sure that there is one app at a time.
        _app.reset();
        _app = std::make_unique<TestApp>(
            TestAppOptions { .catalogue = QByteArray::fromStdString(catalog().dump()),
                .loadData = false,
                .reports = std::move(service) });
        // The app was told not to load data of its own, so it gets the fixture's here. The reports
        // built straight from _data and those built by the button then rest on the same records.
        _app->app().setData(_data);
    }

private slots:
    // Runs once, before the first init(), so _data is ready when startApp() hands it on. A failure
    // here keeps the tests from running at all, and gives one clear reason instead of a failure in
    // each PDF test.
    void initTestCase()
    {
        QVERIFY2(
            !QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
        QString error;
        _data
            = ElvaneData::fromJson(Json { { "tarot", tarotSection() }, { "ramal", ramalSection() } }, &error);
        QVERIFY2(_data, qPrintable(error));
    }

    // A test that calls setLang() doesn't set the language back.
    // keysTellReadingsAndLanguagesApart() ends in Hindi, for instance, while
    // newKeyStartsTheButtonAgain() needs its own change to Hindi to be a real change, so the new
    // app has to begin in English again.
    void init() { startApp(); }
    void cleanup() { _app.reset(); }

    void ramalDocumentInFull()
    {
        // The cast is a temporary that may be gone after this statement, so the report must hold
        // its texts itself. The figures to expect come from rainCast(): Judge 2,2,1,1, Witnesses
        // 2,2,2,2 and 2,2,1,1, Reconciler 1,2,1,2. The verdict stands as "Favourable" in its own
        // block but in small letters inside the sentence.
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
        // Comparing the whole document also catches a block that is added, dropped or moved. The
        // key is matched by pattern only, since its middle part is a number worked out from the
        // reading.
        QCOMPARE_JSON(report.document, expected);
        QCOMPARE(report.fileName, QString("ramal-reading.pdf"));
        QVERIFY2(
            QRegularExpression("^ae-ramal-\\d+-en$").match(report.key).hasMatch(), qPrintable(report.key));
    }

    // Without a question the topic is the subtitle and no question paragraph comes first;
    // only the outcome card's orientation is named in the paragraph, every card's in the table.
    void tarotDocumentInFull()
    {
        // D, B and C take the positions Situation, Advice and Outcome in the order they were
        // drawn. The topic "Love" is the subtitle as it is, but enters the paragraph through the
        // data's lens as "the heart".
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

    // The column lang is the language of the report's fixed texts, which need not be the app's:
    // Tamil gives "en". firstBlock is the compact JSON of the block, so its text must have no
    // space after the comma between the parts, and letters outside ASCII stand unescaped.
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
        // With no question there is no question paragraph, so the Judge's heading moves up to be
        // the first block. The subtitle falls back to the topic, here in its Hindi form.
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
        // The Tamil catalogue has words for the title, the topic and the Judge, yet the fixed
        // texts are expected in English, so a report doesn't mix two languages in its headings.
        // Only the composed paragraph, which has a Tamil template, is in Tamil.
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

        // The cast is made while the app is still in English and the language changes afterwards.
        // A translated text below therefore comes from build() and not from anything the cast
        // stored.
        const CastPtr cast = rainCast(question);
        setLang(appLanguage);
        const ElvaneRazivud report = ElvaneRazivud::build("ramal", *cast, *_data);
        const Json& doc = report.document;
        const Json& blocks = doc["blocks"];
        QCOMPARE(textOf(doc["lang"]), lang);
        QCOMPARE(textOf(doc["title"]), title);
        QCOMPARE(textOf(doc["subtitle"]), subtitle);
        QCOMPARE(QString::fromStdString(blocks[0].dump()), firstBlock);
        // The question paragraph pushes the heading from index 0 to index 1. Counted from the end,
        // the composed paragraph is third: of the 8 blocks with a question it is number 5 from 0,
        // and of the 7 without one number 4.
        QCOMPARE(textOf(blocks[question.isEmpty() ? 0 : 1][1]), judgeHeading);
        // The composed paragraph stands right before the witnesses' heading and table.
        QCOMPARE(textOf(blocks[blocks.size() - 3][1]), composed);
        QCOMPARE(textOf(doc["disclaimer"]), disclaimer);
        // The key ends in the app's language and not the report's. A Tamil app's report has the
        // lang "en" but holds a Tamil paragraph, so a key ending in "-en" would take it for the
        // English report.
        QVERIFY(report.key.endsWith("-" + appLanguage));
    }

    // The column reversed holds JSON source that replaces the flag of the third card, so values of
    // other types can be tried. Only the JSON value true means reversed; the text "true", the
    // number 1 and null all give an upright card.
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
        // The third card is C, drawn reversed, so the rows that expect "C (Upright)" show that the
        // replaced flag decides and not what was drawn.
        cast["cards"][2]["reversed"] = Json::parse(reversed.toStdString());
        setLang(appLanguage);
        // Block 0 is the heading and block 1 the table, whose part 1 holds the rows. They are
        // copied out because the document belongs to a temporary report; a reference into it would
        // not outlive this statement.
        const Json rows = ElvaneRazivud::build("tarot", *Cast::tarot(cast), *_data).document["blocks"][1][1];
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(textOf(rows[2][1]), middleCell);
    }

    // The key has to depend on the content of a reading and the language, and on nothing else,
    // because the button uses it to tell whether it still stands for the same report.
    void keysTellReadingsAndLanguagesApart()
    {
        const CastPtr rain = rainCast();
        // Sixteen zeros make four Mothers of 1,1,1,1. Question and topic are those of the first
        // cast, so only the figures can make the key differ.
        const CastPtr other = Cast::ramal(
            scripted(std::deque<int>(16, 0), [&] { return ramalCast(*_data, "Will it rain?", "Travel"); }));
        const QString rainKey = ElvaneRazivud::build("ramal", *rain, *_data).key;
        // A cast rebuilt from its own JSON is a different object with the same content, so its key
        // must be the same. In the Tarot pair below, the cards are equal and the question alone
        // differs.
        QCOMPARE(ElvaneRazivud::build("ramal", *Cast::ramal(rain->json()), *_data).key, rainKey);
        QVERIFY(ElvaneRazivud::build("ramal", *other, *_data).key != rainKey);
        QVERIFY(ElvaneRazivud::build("tarot", *loveDraw(), *_data).key
            != ElvaneRazivud::build("tarot", *loveDraw("Q"), *_data).key);
        setLang("hi");
        const QString hindiKey = ElvaneRazivud::build("ramal", *rain, *_data).key;
        // Apart from the last part the key stays as it was: the number in the middle comes from
        // the reading and must not change with the language.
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

    // Follows the button from having no cast, through a held delivery, to the result. The paths
    // are only names passed to the fakes, so no such file has to exist.
    void buttonHandsTheReportToTheService()
    {
        QFETCH(QString, kind);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        FakeReportService& service = *_app->reports();
        // While held, the fake keeps its answer back until release(), which gives the test time to
        // look at the busy state. Without it the answer could arrive before the second open() is
        // tried.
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
        // The spy is set up after the kind and the cast, so it counts only what open() causes: one
        // change to busy and one back, 2 in all. The second open() must add neither a change nor a
        // call.
        QSignalSpy busy(&state, &RazivudButtonState::busyChanged);

        state.open();
        QVERIFY(state.busy());
        QCOMPARE(state.message(), QString("Making the report\u2026"));
        state.open(); // the button is disabled while busy
        QCOMPARE(service.calls.size(), 1);
        QCOMPARE_JSON(service.calls[0].document, expected.document);
        QCOMPARE(service.calls[0].fileName, kind + "-reading.pdf");

        // The answer may come back through the event loop, so the end of the busy state is waited
        // for. Message and path are read only after that.
        service.release();
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.message(), message);
        QCOMPARE(busy.count(), 2);

        // A saved report can be opened again, or shown in its folder; a failed one offers neither.
        QCOMPARE(state.savedPath(), ok ? QString("/reports/report.pdf") : QString());
        // The calls are made after a failure as well: with no saved path they must do nothing, and
        // the launcher's list stays empty. After a success it holds the file first and then its
        // folder, in the order of the calls.
        state.openSaved();
        state.showSavedInFolder();
        const QList<QUrl> opened = ok
            ? QList<QUrl> { QUrl::fromLocalFile("/reports/report.pdf"), QUrl::fromLocalFile("/reports") }
            : QList<QUrl> {};
        QCOMPARE(_app->launcher().opened, opened);
    }

    // A saved report or folder that no program opens is told, with where it is.
    void aSavedReportNothingOpensIsTold()
    {
        RazivudButtonState state;
        state.setApp(&_app->app());
        state.setKind("ramal");
        state.setCast(rainCast());
        Messages& messages = _app->app().messages();
        _app->reports()->answer.opened = false; // saved, but not shown by any viewer
        state.open();
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.savedPath(), QStringLiteral("/reports/report.pdf"));
        QVERIFY(messages.showing());
        QCOMPARE(messages.text(),
            "No program on this device could open " + QDir::toNativeSeparators("/reports/report.pdf"));
        // The first message has to be gone before openSaved() is tried. Its text is the same as
        // that of the next one, so without this the second check would pass on the old message.
        messages.dismiss();
        QTRY_VERIFY(!messages.showing());
        _app->launcher().answer = false;
        state.openSaved();
        QVERIFY(messages.showing());
        QCOMPARE(messages.text(),
            "No program on this device could open " + QDir::toNativeSeparators("/reports/report.pdf"));
        // The folder's message arrives while the one about the file is still up. After the
        // dismissal its text is therefore waited for and not compared at once.
        state.showSavedInFolder();
        messages.dismiss();
        QTRY_COMPARE(
            messages.text(), "No program on this device could open " + QDir::toNativeSeparators("/reports"));
    }

    // A button whose key changes has to forget the report it was making, while setting the same
    // reading again must not disturb it. No kind is set, so the button works with its default one.
    void newKeyStartsTheButtonAgain()
    {
        FakeReportService& service = *_app->reports();
        service.hold = true;
        RazivudButtonState state;
        state.setApp(&_app->app());
        const CastPtr cast = rainCast();
        state.setCast(cast);
        // Made after the first setCast(), so the count starts at 0 and holds only later changes.
        // The change of language makes it 1 and the Tarot cast at the end 2.
        QSignalSpy keys(&state, &RazivudButtonState::keyChanged);

        state.setCast(Cast::ramal(cast->json())); // the same reading again
        QCOMPARE(keys.count(), 0);

        state.open();
        QVERIFY(state.busy());
        const QString englishKey = state.key();
        // The change of language alone gives a new key, with no call on the button. Busy state and
        // message are cleared at once, although the service still holds the English report.
        setLang("hi");
        QCOMPARE(keys.count(), 1);
        QVERIFY(state.key() != englishKey);
        QVERIFY(!state.busy());
        QVERIFY(state.message().isEmpty());

        // The answer for the English report no longer speaks to the Hindi button.
        service.release();
        // Nothing is meant to happen here, so there is no condition to wait for. One pass of the
        // event loop gives the late answer its chance to arrive, and the checks after it show that
        // the button ignored it.
        QCoreApplication::processEvents();
        QVERIFY(!state.busy());
        QVERIFY(state.message().isEmpty());

        // The call for the Hindi report is not held, because release() ended the hold, so it
        // finishes by itself. Two calls in all show that the dropped English one doesn't block a
        // new one.
        state.open();
        QCOMPARE(service.calls.size(), 2);
        QCOMPARE_JSON(service.calls[1].document["lang"], Json("hi"));
        QTRY_VERIFY(!state.busy());

        state.setCast(loveDraw());
        QCOMPARE(keys.count(), 2);
    }

    // The faces are listed as pdfFaces() sorts them. Hindi needs a bold Devanagari face for its
    // title and headings; in the Tamil report these are English and only the paragraph is Tamil,
    // so no bold Tamil face may appear.
    void pdfHoldsTheReport_data()
    {
        QTest::addColumn<QString>("appLanguage");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<QStringList>("faces");
        // Whole words with conjuncts and vowel signs, as a viewer's search or copy gives them.
        QTest::newRow("Hindi") << "hi"
                               << QStringList { "रमल / प्रश्न एल्वेन", "Will it rain?",
                                      "आपका सवाल: \u201CWill it rain?\u201D · विषय: सफर",
                                      "न्यायकर्ता: N2,2,1,1 (हर्ष) · P2,2,1,1", "शुभ · Y2,2,1,1",
                                      "Advice: Advice 2,2,1,1.", "The Judge is N2,2,1,1 (हर्ष) \u2014 Reading",
                                      "verdict is शुभ.", "गवाह", "दायाँ गवाह", "N1,2,1,2 (E1,2,1,2) · P1,2,1,2",
                                      "रमल एल्वेन केवल सलाह देता है।" }
                               << QStringList { "NotoSans-Bold", "NotoSans-Regular",
                                      "NotoSansDevanagari-Bold", "NotoSansDevanagari-Regular" };
        QTest::newRow("Tamil") << "ta"
                               << QStringList { "Ramal / Prashna Elvane", "Will it rain?",
                                      "Your question: \u201CWill it rain?\u201D · Topic: Travel",
                                      "The Judge: N2,2,1,1 (E2,2,1,1) · P2,2,1,1",
                                      "நீதிபதி N2,2,1,1: Reading 2,2,1,1. உங்கள் பயணம் \u2014 சாதகம்.",
                                      "The Witnesses", "Right Witness", "Reconciler",
                                      "The Ramal elvane is offered for guidance and reflection only." }
                               << QStringList { "NotoSans-Bold", "NotoSans-Regular",
                                      "NotoSansTamil-Regular" };
    }

    void pdfHoldsTheReport()
    {
        QFETCH(QString, appLanguage);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, faces);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        RecordingUrlLauncher viewer;
        // The Documents folder doesn't exist yet, so the service has to create it. The service
        // keeps using the viewer it is given, which is therefore declared first and destroyed
        // last.
        PdfReportService service(folder.path() + "/Documents", viewer);
        setLang(appLanguage);
        const ElvaneRazivud report = ElvaneRazivud::build("ramal", *rainCast(), *_data);

        // waitFor() runs the event loop until the delivery is done, so the file can be read right
        // after it.
        const ReportResult result = QCoro::waitFor(service.deliver(report.document, report.fileName));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.path, folder.path() + "/Documents/ramal-reading.pdf");
        QCOMPARE(viewer.opened, QList<QUrl> { QUrl::fromLocalFile(result.path) });

        const QString text = pdfText(result.path);
        qsizetype from = 0;
        // Each search starts behind the last hit, so the texts must come in this order and not
        // just be somewhere. "Will it rain?" is first found as the subtitle, and the question
        // line, which holds the same words, has to follow it.
        for (const QString& expected : inOrder) {
            const qsizetype at = text.indexOf(normal(expected), from);
            QVERIFY2(at >= 0,
                qPrintable(QString("\"%1\" missing after %2 in: %3").arg(expected).arg(from).arg(text)));
            from = at + expected.size();
        }
        // Each script in the face that shapes it, and no face picked by chance.
        QCOMPARE(pdfFaces(result.path), faces);
    }

    // Every Indian script the app speaks comes back whole: conjuncts, vowel signs drawn before
    // their consonant, vowels in two parts and a Latin word beside them.
    void everyScriptIsCopiedAsWritten_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("face");
        QTest::newRow("Devanagari") << "प्रश्न न्यायकर्ता किस्मत केवल देता"
                                    << "NotoSansDevanagari-Regular";
        QTest::newRow("Bengali") << "আপনার প্রশ্নের কিছু উত্তর"
                                 << "NotoSansBengali-Regular";
        QTest::newRow("Gurmukhi") << "ਪ੍ਰਸ਼ਨ ਕਿਸਮਤ ਦਾ ਜਵਾਬ"
                                  << "NotoSansGurmukhi-Regular";
        QTest::newRow("Gujarati") << "પ્રશ્ન કિસ્મત"
                                  << "NotoSansGujarati-Regular";
        QTest::newRow("Oriya") << "ପ୍ରଶ୍ନ କୋଣ କିଛି"
                               << "NotoSansOriya-Regular";
        QTest::newRow("Tamil") << "நீதிபதி கொடு கேள்வி"
                               << "NotoSansTamil-Regular";
        QTest::newRow("Telugu") << "ప్రశ్న కొత్త కిటికీ"
                                << "NotoSansTelugu-Regular";
        QTest::newRow("Kannada") << "ಪ್ರಶ್ನೆ ಕೊಡಿ ಕಿಟಕಿ"
                                 << "NotoSansKannada-Regular";
        QTest::newRow("Malayalam") << "പ്രശ്നം കൊണ്ട് കിട്ടി"
                                   << "NotoSansMalayalam-Regular";
    }

    // The document has only a title and one paragraph, so no other text can bring in a font. The
    // title accounts for the bold Latin face, "Elvane:" and "(ok)." for the regular one, and the
    // words for the face of their script.
    void everyScriptIsCopiedAsWritten()
    {
        QFETCH(QString, words);
        QFETCH(QString, face);
        const QString paragraph = "Elvane: " + words + " (ok).";
        const Json document { { "title", "T" },
            { "blocks", Json::array({ Json::array({ "p", utf8(paragraph) }) }) } };
        QTemporaryDir folder;
        RecordingUrlLauncher viewer;
        // The service is a temporary, but it lives until the end of this statement, and waitFor()
        // returns only when the delivery is done. Splitting the statement would need a named
        // service.
        const ReportResult result
            = QCoro::waitFor(PdfReportService(folder.path(), viewer).deliver(document, "s.pdf"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        // Both sides go through the same normalisation, because a vowel written in two parts can
        // be one code point or two. Comparing the whole text also shows stray letters that a
        // search for single words would miss.
        QCOMPARE(pdfText(result.path), normal("T " + paragraph));
        QCOMPARE(pdfFaces(result.path), (QStringList { "NotoSans-Bold", "NotoSans-Regular", face }));
    }

    void reportsAreNeverOverwritten()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        RecordingUrlLauncher viewer;
        PdfReportService service(folder.path(), viewer);
        const ElvaneRazivud report = ElvaneRazivud::build("tarot", *loveDraw(), *_data);

        // Three deliveries of the same document under the same name must give three files. The
        // hash of the first is taken before the others are written, so that it can show later
        // whether the file was touched.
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

        // Without a viewer the report is still saved, and the result says it was not shown.
        viewer.answer = false;
        // A delivery counts as a success once the file is written; whether a viewer opened it is
        // told apart in `opened`. The list of opened files was compared before, so this delivery
        // doesn't affect it.
        const ReportResult unseen = QCoro::waitFor(service.deliver(report.document, report.fileName));
        QVERIFY(unseen.ok);
        QVERIFY(!unseen.opened);
        QVERIFY(QFileInfo::exists(unseen.path));
        // With the fourth file removed, the listing has to show exactly the first three, which
        // also rules out a visible working file left in the folder.
        QFile::remove(unseen.path);
        QCOMPARE(filesIn(folder.path()),
            (QStringList { "tarot-reading (2).pdf", "tarot-reading (3).pdf", "tarot-reading.pdf" }));
        // sha() gives an empty array for a file it can't read. Without this check, two failed
        // reads would pass for an unchanged file.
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

    // One row of three words that occur nowhere else is enough, as the left edge of each word
    // shows where its column starts.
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
        // A word that is not found gets a place far to the left, so the comparisons below fail
        // with the whole output as their message.
        auto left = [&](const QString& word) {
            const auto match
                = QRegularExpression("<word xMin=\"([0-9.]+)\"[^>]*>" + word + "</word>").match(boxes);
            return match.hasMatch() ? match.captured(1).toDouble() : -1000.0;
        };
        // A4 is 595.28 points wide; 18 mm margins leave 493.2 points of text width.
        const double textWidth = 595.28 - 2 * 18 / 25.4 * 72;
        // The first word may lie up to 8 points from the margin, which is at 51.02 points. The
        // others are measured from it, so an inset that all cells share cancels out. With 0.2, 0.3
        // and 0.5, "Bravo" should start about 98.6 points and "Charlie" about 246.6 points further
        // right, each within 1% of the width, or 4.9 points.
        const double alpha = left("Alpha");
        QVERIFY2(qAbs(alpha - 18 / 25.4 * 72) < 8, qPrintable(QString::number(alpha)));
        QVERIFY2(qAbs((left("Bravo") - alpha) / textWidth - widths[0]) < 0.01, qPrintable(boxes));
        QVERIFY2(
            qAbs((left("Charlie") - alpha) / textWidth - widths[0] - widths[1]) < 0.01, qPrintable(boxes));
    }

    // A report longer than a page: paragraphs break between lines, a table row moves to the next
    // page whole, a paragraph and a cell taller than a page go on over pages, and no line is
    // lost, repeated or drawn in a margin.
    void longReportsBreakAcrossPages()
    {
        // Gives words such as "p0" to "p39". Each carries its own number, so a lost, repeated or
        // misplaced line can be told by its words.
        auto numbered = [](const char* prefix, int count) {
            QStringList words;
            for (int i = 0; i < count; ++i)
                words << prefix + QString::number(i);
            return words;
        };
        // 301 letters without a place to break. They hold no digit, so the pieces they are broken
        // into are not taken for numbered words below.
        const QString longWord = "L" + QString(300, u'x');
        Json blocks = Json::array();
        for (const QString& word : numbered("p", 40))
            blocks.push_back(Json::array({ "p", utf8(word + " and some words to fill the line") }));
        blocks.push_back(Json::array({ "h2", "Heading" }));
        blocks.push_back(Json::array({ "p", utf8(longWord + " " + numbered("t", 1500).join(' ')) }));
        Json rows = Json::array();
        for (int r = 0; r < 60; ++r) {
            const std::string n = std::to_string(r);
            rows.push_back(Json::array({ "row" + n + "a", "row" + n + "b", "row" + n + "c" }));
        }
        // A cell of 700 words is taller than a page, so this row can't be moved to the next page
        // whole as the sixty before it can; it has to be split.
        rows.push_back(Json::array({ "tall", "cell", utf8(numbered("c", 700).join(' ')) }));
        blocks.push_back(Json::array({ "tbl", rows, Json::array({ 0.2, 0.3, 0.5 }) }));
        const Json document { { "title", "Title" }, { "blocks", blocks }, { "disclaimer", "End" } };

        QTemporaryDir folder;
        RecordingUrlLauncher viewer;
        const ReportResult result
            = QCoro::waitFor(PdfReportService(folder.path(), viewer).deliver(document, "long.pdf"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        const QList<WordBox> words = pdfWords(result.path);
        QVERIFY(!words.isEmpty());

        const double margin = 18 / 25.4 * 72;
        const double top = 20 / 25.4 * 72;
        // Given as left, top, width and height: about 493.2 by 728.5 points on an A4 page. The
        // check below allows one point on each side for rounding and for letters that reach
        // slightly over their place.
        const QRectF area(margin, top, 595.28 - 2 * margin, 841.89 - 2 * top);
        QMap<QString, int> pageOf;
        QStringList order;
        for (const WordBox& word : words) {
            QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(word.box),
                qPrintable(QString("%1 on page %2 leaves the text area").arg(word.text).arg(word.page + 1)));
            // The filler words come back on every line; the numbered ones once each.
            const bool numbered
                = std::any_of(word.text.begin(), word.text.end(), [](QChar c) { return c.isDigit(); });
            QVERIFY2(!numbered || !pageOf.contains(word.text), qPrintable(word.text + " is drawn twice"));
            pageOf[word.text] = word.page;
            order << word.text;
        }
        // Pages count from 0, so the closing line must stand on the fifth page or later. Fewer
        // pages would mean that the content was too short to test the breaks.
        QVERIFY2(pageOf.value("End") >= 4, qPrintable(QString::number(pageOf.value("End"))));
        // A paragraph too long for what is left of a page starts on it, below its heading.
        const auto heading = std::find_if(
            words.begin(), words.end(), [](const WordBox& word) { return word.text == "Heading"; });
        // Makes sure that both the heading and a word after it were found, since the next line
        // reads both. That word is the start of the long paragraph.
        QVERIFY(heading != words.end() && heading + 1 != words.end());
        QCOMPARE((heading + 1)->page, heading->page);

        // Keeps of the drawn words only the expected ones and compares the two lists. A missing
        // word, a second copy or a changed order all make them differ.
        auto inOrder = [&](const QStringList& expected) {
            QStringList found;
            for (const QString& word : order) {
                if (expected.contains(word))
                    found << word;
            }
            return found == expected;
        };
        QVERIFY(inOrder(numbered("p", 40)));
        QVERIFY(inOrder(numbered("t", 1500)));
        QVERIFY(inOrder(numbered("c", 700)));
        QVERIFY2(pageOf.value("c699") > pageOf.value("c0"), "the tall cell goes on over pages");
        // The first cell is looked up with contains(), because value() gives 0 for a word that is
        // not there, and a row missing altogether would look like one that stands whole on page 0.
        for (int r = 0; r < 60; ++r) {
            const QString row = "row" + QString::number(r);
            QVERIFY2(pageOf.contains(row + "a") && pageOf.value(row + "a") == pageOf.value(row + "b")
                    && pageOf.value(row + "a") == pageOf.value(row + "c"),
                qPrintable(row + " is split"));
        }
        // A word wider than a line breaks where it must, with no hyphen added to its letters.
        QVERIFY(pdfText(result.path).remove(' ').contains(longWord + "t0t1t2"));
    }

    // Texts are printed as they are: markup in a question is not markup in the report.
    void textsArePlainText()
    {
        // Holds tags, a lone ampersand and a finished entity. Read as markup, the tags would
        // vanish, "&amp;" would shrink to "&" and "<br>" would start a new line. The question is
        // printed twice, as subtitle and in the first paragraph, and both are checked.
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
        // The rows have one and four cells, and the list of widths is too short and holds a text.
        // All five cells must still be printed, in reading order.
        QTest::newRow("ragged table with unusable widths") << QByteArray(
            "{\"title\": \"T\", \"blocks\": [[\"tbl\", [[\"a\"], [\"b\", \"c\", \"d\", \"e\"]], [1, "
            "\"x\"]]]}") << "T a b c d e";
        // A title that is a number is printed as its digits, while a null subtitle adds nothing.
        // An accent that is no colour must not stop the report.
        QTest::newRow("blocks not a list, numbers as texts")
            << QByteArray("{\"title\": 7, \"subtitle\": null, \"accent\": \"not a colour\", \"blocks\": {}}")
            << "7";
        // What a user may type into a question.
        QTest::newRow("right to left") << QByteArray(
            R"({"title": "T", "subtitle": "\u05e9\u05d0\u05dc\u05d4 \u0633\u0624\u0627\u0644 ok"})")
                                       << "T \u05e9\u05d0\u05dc\u05d4 \u0633\u0624\u0627\u0644 ok";
        QTest::newRow("letters with combining marks")
            << QByteArray(R"({"title": "T", "subtitle": "Cafe\u0301 nai\u0308ve"})")
            << "T Caf\u00e9 na\u00efve";
        // The two control characters are dropped without a gap, so "a", "b" and "c" join to "abc".
        // Tab and line feed count as white space and keep the letters apart.
        QTest::newRow("control characters")
            << QByteArray(R"({"title": "T", "subtitle": "a\u0000b\u0007c\td\ne"})") << "T abc d e";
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

    // In `place`, %1 stands for the target folder. When the folder can't be created, the reason
    // names the folder alone; otherwise it names the folder and the file. Backslashes and a drive
    // prefix are refused on every system, also where they could be part of a file name.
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
        // An empty file named "file" makes "file/reports" a folder that can't be created. It is
        // there for every row, so the listing of the root is the same for all of them.
        QFile blocker(root.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = root.filePath(subfolder);
        if (subfolder == "locked") {
            // A folder that no one may write into, root included: the process's own folder of
            // the system's process information.
            QVERIFY(QFile::link("/proc/self", folder));
            // Confirms that writing there really fails before the service is tried. If it worked,
            // the row would test nothing.
            QFile probe(folder + "/probe");
            QVERIFY(!probe.open(QIODevice::WriteOnly));
        }
        // Taken before the delivery, because the locked folder already has files of its own. For a
        // folder that doesn't exist the list is empty.
        const QStringList filesBefore = filesIn(folder);
        RecordingUrlLauncher viewer;
        const ReportResult result = QCoro::waitFor(
            PdfReportService(folder, viewer)
                .deliver(ElvaneRazivud::build("ramal", *rainCast(), *_data).document, fileName));
        QVERIFY(!result.ok);
        QCOMPARE(
            result.reason, QDir::toNativeSeparators(place.replace("%1", folder)) + " could not be written");
        QVERIFY(viewer.opened.isEmpty());
        // A name beginning with "../" would put its file into the root, beside "file", and would
        // show up here. The second comparison covers the target folder itself.
        QCOMPARE(filesIn(root.path()), QStringList { "file" });
        QCOMPARE(filesIn(folder), filesBefore);
    }

    void failedReportReachesTheButton()
    {
        QTemporaryDir root;
        QFile blocker(root.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecordingUrlLauncher viewer;
        // Replaces the app that init() made, so that the button works with the real PDF service.
        // The target lies below a file, as in the first row of unusableTargetsFail().
        startApp(std::make_unique<PdfReportService>(root.filePath("file/reports"), viewer));
        RazivudButtonState state;
        state.setApp(&_app->app());
        state.setCast(rainCast());

        state.open();
        // The button is still busy when open() returns, so even a delivery that can't succeed
        // reports back later. The reason from the service must reach the message unchanged, behind
        // the button's own opening words.
        QVERIFY(state.busy());
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.message(),
            "The report could not be made: " + QDir::toNativeSeparators(root.filePath("file/reports"))
                + " could not be written");
        QVERIFY(viewer.opened.isEmpty());
    }
};

// Supplies main() with an application object and runs the slots of the class. As the class with
// Q_OBJECT is defined in a .cpp, the code moc makes for it has to be included below it.
QTEST_MAIN(TestReport)
#include "test_report.moc"
