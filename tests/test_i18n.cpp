/*
 * Exercises text lookup and language choice through free functions such as setLang, t and appLang,
 * which take no app or catalogue and so work on shared state. A typical test calls appWith first:
 * it builds an app around a preferences store, then runs initI18n on a catalogue and that store,
 * so the state starts afresh. From there setLang changes the language, notifies listeners and
 * writes the choice to the store, and t answers in the language in force. The language table test
 * needs none of this set-up.
 */
#include "i18n/i18n.h"
#include "test_app.h"
#include "utils/preferences.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// The gaps matter as much as the entries: "ta" has no "Yes", "mr" has no table at all, and "7"
// maps to a number instead of a string.
const QByteArray kCatalog = R"({
  "hi": {"Tarot": "टैरो", "Yes": "हाँ", "7": 7},
  "ta": {"Tarot": "டாரோ"}
})";

// A fresh app on `catalog` (none: the catalogue is missing), with `saved` as the saved language.
std::unique_ptr<TestApp> appWith(std::optional<QByteArray> catalog,
    std::optional<QString> saved = std::nullopt, std::unique_ptr<PreferencesStore> preferences = nullptr)
{
    // `saved` counts only when no store is passed in. A caller that brings its own store decides
    // itself what that store holds.
    if (!preferences) {
        auto memory = std::make_unique<MemoryPreferences>();
        if (saved)
            memory->setText("app_lang", *saved);
        preferences = std::move(memory);
    }
    // The store moves into the app here, so the next line has to reach it again through
    // app().preferences().
    auto app = std::make_unique<TestApp>(
        TestAppOptions { .preferences = std::move(preferences), .loadData = false });
    // Blocks until the start-up coroutine is done, so the saved language is already in force when
    // the caller gets the app.
    QCoro::waitFor(initI18n(CatalogueAssets(std::move(catalog)), &app->app().preferences()));
    return app;
}

} // namespace

class TestI18n : public QObject {
    Q_OBJECT

private slots:
    void lookupIsExactAndWholeText()
    {
        // Held to the end of the test because setLang writes to the preferences that belong to
        // this app.
        auto app = appWith(kCatalog);
        setLang("hi");
        QCOMPARE(t("Tarot"), QString("टैरो"));
        QCOMPARE(t("tarot"), QString("tarot"));
        QCOMPARE(t("Tarot "), QString("Tarot "));
        QCOMPARE(t(""), QString(""));
        QCOMPARE(t("7"), QString("7")); // a number is taken by its text form
        setLang("ta");
        QCOMPARE(t("Yes"), QString("Yes")); // a table may lack texts
        setLang("mr");
        QCOMPARE(t("Tarot"), QString("Tarot")); // a language may lack a table
        setLang("en");
        QCOMPARE(t("Tarot"), QString("Tarot"));
    }

    void unusableCatalogMeansEnglishEverywhere_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("catalog");
        QTest::newRow("missing") << std::optional<QByteArray>();
        QTest::newRow("not json") << std::optional<QByteArray>("{\"hi\": {");
        QTest::newRow("a list at the top") << std::optional<QByteArray>("[]");
        // The "hi" table is sound by itself, yet one bad table beside it discards the whole
        // catalogue: "Tarot" stays English under "hi".
        QTest::newRow("one table is a list")
            << std::optional<QByteArray>(R"({"hi": {"Tarot": "टैरो"}, "ta": ["டாரோ"]})");
    }

    void unusableCatalogMeansEnglishEverywhere()
    {
        QFETCH(std::optional<QByteArray>, catalog);
        auto app = appWith(catalog);
        setLang("hi");
        QCOMPARE(t("Tarot"), QString("Tarot"));
    }

    void setLangNotifiesAndRemembers()
    {
        auto app = appWith(kCatalog);
        // Connected after appWith, so a notification sent while the app starts is not counted.
        QSignalSpy spy(&appLang(), &ObservableValue::valueChanged);
        setLang("ta");
        setLang("ta"); // the same value does not notify again
        QCOMPARE(spy.count(), 1);
        QCOMPARE(app->memory()->text("app_lang"), std::optional<QString>("ta"));

        // An unsupported code is replaced before it is stored: both the current language and the
        // saved text become "en", not "fr".
        setLang("fr");
        QCOMPARE(appLang().toText(), QString("en"));
        QCOMPARE(app->memory()->text("app_lang"), std::optional<QString>("en"));
    }

    // t is called from within the change signal, so the Hindi word can be seen only if the new
    // language is in use before listeners are told.
    void listenersFindTheNewLanguageInForce()
    {
        auto app = appWith(kCatalog);
        QString seen;
        QObject::connect(&appLang(), &ObservableValue::valueChanged, [&] { seen = t("Tarot"); });
        setLang("hi");
        QCOMPARE(seen, QString("टैरो"));
    }

    void savedLanguageIsRestored_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tamil") << "ta"
                               << "ta";
        QTest::newRow("konkani") << "kok"
                                 << "kok";
        QTest::newRow("unsupported") << "fr"
                                     << "en";
        // Codes are matched with their case, so "HI" is as unknown as "fr" and falls back to
        // English.
        QTest::newRow("wrong case") << "HI"
                                    << "en";
    }

    void savedLanguageIsRestored()
    {
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        auto app = appWith(kCatalog, saved);
        QCOMPARE(appLang().toText(), expected);
        // An unsupported saved value stays as it was until the user picks a language.
        QCOMPARE(app->memory()->text("app_lang"), std::optional<QString>(saved));
    }

    void choiceSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        {
            // The inner scope closes the first app and its store before the second one opens the
            // same file.
            auto app = appWith(kCatalog, std::nullopt, std::make_unique<JsonFilePreferences>(path));
            setLang("ta");
        }
        auto restarted = appWith(kCatalog, std::nullopt, std::make_unique<JsonFilePreferences>(path));
        QCOMPARE(appLang().toText(), QString("ta"));
        QCOMPARE(t("Tarot"), QString("டாரோ"));
    }

    void failingStoreOnlyLosesTheRemembering()
    {
        auto app = appWith(kCatalog);
        // Set after start-up, so the write that fails is the one made by setLang. The switch
        // itself must still take effect.
        app->memory()->failWrites = true;
        setLang("hi");
        QCOMPARE(appLang().toText(), QString("hi"));
        QCOMPARE(t("Tarot"), QString("टैरो"));
    }

    void languageTableIsTheMenu()
    {
        const auto all = languages();
        QCOMPARE(all.size(), size_t(17));
        QCOMPARE(QString(all.front().code), QString("en"));
        QCOMPARE(QString::fromUtf8(languageFor("or").shortLabel), QString("ଓଡ଼ି"));
        QCOMPARE(QString::fromUtf8(languageFor("sa").nativeName), QString("संस्कृतम्"));
        // An unknown code yields the English entry, so callers get a usable language back.
        QCOMPARE(QString(languageFor("zz").code), QString("en"));
    }
};

QTEST_GUILESS_MAIN(TestI18n)
#include "test_i18n.moc"
