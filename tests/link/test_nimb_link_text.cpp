/*
 * Checks a table of texts in twelve languages against its JSON file, and checks which text is
 * expected when the language, a table row or an app's own translation is absent. A fresh TestApp
 * is built before each test run and destroyed after it; Qt Test repeats this for every row of a
 * _data() function. The expected values rest on column order: Hindi first, Marathi second, Tamil
 * fifth, Nepali last. Tests that depend on a language call setLang() before they ask for a text,
 * because the calls under test take no language argument.
 */
#include "i18n/i18n.h"
#include "link/nimb_apps.h"
#include "link/nimb_link.h"
#include "link/nimb_link_text.h"
#include "test_app.h"
#include "utils/assets.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace elvane;

class TestNimbLinkText : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::TestApp> _app;

private slots:
    // A small app catalogue, so that the fallback to t can be told apart from the English text.
    void init()
    {
        // The catalogue's two entries lie outside the table: "sa" has no column there and "Not a
        // family text" has no row. Seeing one of these translations therefore proves that the
        // catalogue supplied it.
        _app = std::make_unique<testing::TestApp>(testing::TestAppOptions { .catalogue
            = QByteArray(R"({"sa":{"Connect":"संयोजयतु"},"hi":{"Not a family text":"पारिवारिक पाठ नहीं"}})"),
            .loadData = false });
    }

    void cleanup() { _app.reset(); }

    void tableHasEveryRowInEveryLanguage()
    {
        const auto& texts = nimbTexts();
        // Every row of the file is read: none is dropped for a missing column.
        const auto file = ResourceAssets().read(QStringLiteral("link/assets/nimb_texts.json"));
        // A failed QVERIFY leaves the function, so the pointer-like access below is reached only
        // when the file was read.
        QVERIFY(file);
        const Json rows = Json::parse(file->toStdString());
        QVERIFY(rows.size() > 90);
        // Equal counts also rule out a repeated English text: two such rows would share one key
        // and leave the table smaller than the file.
        QCOMPARE(size_t(texts.size()), rows.size());
        QCOMPARE(nimbTextLanguages().size(), size_t(12));
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            QCOMPARE(it.value().size(), 12);
            // A translation equal to its English key fails as well, so a text copied over
            // untranslated cannot pass as a translation.
            for (const auto& translation : it.value())
                QVERIFY2(!translation.trimmed().isEmpty() && translation != it.key(), qPrintable(it.key()));
        }
        // Whole rows are compared to pin the column order. A swap of two columns would keep every
        // count right and still show the wrong language.
        QCOMPARE(texts.value("Connect"),
            (QStringList { "जोड़ें", "जोडा", "যুক্ত করুন", "కలపండి", "இணை", "જોડો", "ಜೋಡಿಸಿ", "ബന്ധിപ്പിക്കുക", "ਜੋੜੋ",
                "ଯୋଡ଼ନ୍ତୁ", "সংযোগ কৰক", "जोड्नुहोस्" }));
        QCOMPARE(texts.value("Updates"),
            (QStringList { "अपडेट", "अपडेट्स", "আপডেট", "అప్డేట్లు", "புதுப்பிப்புகள்", "અપડેટ્સ", "ಅಪ್ಡೇಟ್ಗಳು",
                "അപ്ഡേറ്റുകൾ", "ਅੱਪਡੇਟ", "ଅପଡେଟ୍", "আপডেট", "अपडेटहरू" }));
        QCOMPARE(texts.value("Name"),
            (QStringList {
                "नाम", "नाव", "নাম", "పేరు", "பெயர்", "નામ", "ಹೆಸರು", "പേര്", "ਨਾਮ", "ନାମ", "নাম", "नाम" }));
    }

    // Every family text this app shows from its own data has a row.
    void tableCoversTheCatalogueAndProfileTexts()
    {
        const auto& texts = nimbTexts();
        for (const auto& section : nimbSections()) {
            QVERIFY2(texts.contains(section.title), qPrintable(section.title));
            QVERIFY2(texts.contains(section.description), qPrintable(section.description));
        }
        for (const auto& app : builtInNimbApps())
            QVERIFY2(texts.contains(app.about), qPrintable(app.about));
        for (const auto& field : nimbProfileFields())
            QVERIFY2(texts.contains(QString::fromUtf8(field.label)), field.label);
    }

    void translatesByLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("hi") << "hi"
                            << "Connect"
                            << "जोड़ें";
        QTest::newRow("ne, last column") << "ne"
                                         << "Updates"
                                         << "अपडेटहरू";
        QTest::newRow("ta") << "ta"
                            << "Name"
                            << "பெயர்";
        QTest::newRow("en") << "en"
                            << "Connect"
                            << "Connect";
        QTest::newRow("sa has no column: t") << "sa"
                                             << "Connect"
                                             << "संयोजयतु";
        QTest::newRow("kok has no column, t has none") << "kok"
                                                       << "Connect"
                                                       << "Connect";
        QTest::newRow("hi, no row: t") << "hi"
                                       << "Not a family text"
                                       << "पारिवारिक पाठ नहीं";
        QTest::newRow("hi, neither") << "hi"
                                     << "Nothing knows this"
                                     << "Nothing knows this";
    }

    void translatesByLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        setLang(lang);
        QCOMPARE(rt(text), expected);
    }

    void describesAnAppInTheCurrentLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QVariantMap>("aboutTexts");
        QTest::addColumn<QString>("expected");
        // Column 1 is Marathi, the text expected when an app has no usable "mr" text of its own.
        // This needs at least seven built-in apps and a table row for the seventh one's about
        // text.
        const QString selfMr = nimbTexts().value(builtInNimbApps()[6].about).at(1);
        QTest::newRow("own translation") << "mr" << QVariantMap { { "mr", "सर्व्हरचे वर्णन" } } << "सर्व्हरचे वर्णन";
        // An empty own translation counts as none, so the table's text is expected and not a blank
        // description.
        QTest::newRow("empty own translation") << "mr" << QVariantMap { { "mr", "" } } << selfMr;
        QTest::newRow("another language only") << "mr" << QVariantMap { { "hi", "सर्वर का विवरण" } } << selfMr;
        QTest::newRow("none, English") << "en" << QVariantMap {} << builtInNimbApps()[6].about;
    }

    void describesAnAppInTheCurrentLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QVariantMap, aboutTexts);
        QFETCH(QString, expected);
        // This is a copy, so the texts inserted below do not reach the built-in list that later
        // rows read.
        NimbApp app = builtInNimbApps()[6];
        for (auto it = aboutTexts.cbegin(); it != aboutTexts.cend(); ++it)
            app.aboutTexts.insert(it.key(), it.value().toString());
        setLang(lang);
        QCOMPARE(nimbAbout(app), expected);
    }
};

QTEST_GUILESS_MAIN(TestNimbLinkText)
#include "test_nimb_link_text.moc"
