#include "i18n/i18n.h"
#include "utils/assets.h"
#include "utils/preferences.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace elvane;

namespace {

// Assets served from memory, so each case can bring its own catalogue.
class MemoryAssets final : public AssetReader {
public:
    std::optional<QByteArray> catalog;
    std::optional<QByteArray> read(const QString& path) const override
    {
        return path == "assets/i18n.json" ? catalog : std::nullopt;
    }
};

const QByteArray kCatalog = R"({
  "hi": {"Tarot": "टैरो", "Yes": "हाँ", "7": 7},
  "ta": {"Tarot": "டாரோ"}
})";

} // namespace

class TestI18n : public QObject {
    Q_OBJECT

    void init(const std::optional<QByteArray>& catalog, PreferencesStore* preferences)
    {
        // Forget the previous case's store before going back to English.
        QCoro::waitFor(initI18n(MemoryAssets(), nullptr));
        setLang("en");
        MemoryAssets assets;
        assets.catalog = catalog;
        QCoro::waitFor(initI18n(assets, preferences));
    }

private slots:
    void lookupIsExactAndWholeText()
    {
        MemoryPreferences preferences;
        init(kCatalog, &preferences);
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
        QTest::newRow("one table is a list")
            << std::optional<QByteArray>(R"({"hi": {"Tarot": "टैरो"}, "ta": ["டாரோ"]})");
    }

    void unusableCatalogMeansEnglishEverywhere()
    {
        QFETCH(std::optional<QByteArray>, catalog);
        MemoryPreferences preferences;
        init(catalog, &preferences);
        setLang("hi");
        QCOMPARE(t("Tarot"), QString("Tarot"));
    }

    void setLangNotifiesAndRemembers()
    {
        MemoryPreferences preferences;
        init(kCatalog, &preferences);
        QSignalSpy spy(&appLang(), &ObservableValue::valueChanged);
        setLang("ta");
        setLang("ta"); // the same value does not notify again
        QCOMPARE(spy.count(), 1);
        QCOMPARE(preferences.text("app_lang"), std::optional<QString>("ta"));

        setLang("fr");
        QCOMPARE(appLang().toText(), QString("en"));
        QCOMPARE(preferences.text("app_lang"), std::optional<QString>("en"));
    }

    void savedLanguageIsRestored_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tamil") << "ta" << "ta";
        QTest::newRow("konkani") << "kok" << "kok";
        QTest::newRow("unsupported") << "fr" << "en";
        QTest::newRow("wrong case") << "HI" << "en";
    }

    void savedLanguageIsRestored()
    {
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        MemoryPreferences preferences;
        preferences.setText("app_lang", saved);
        init(kCatalog, &preferences);
        QCOMPARE(appLang().toText(), expected);
        // An unsupported saved value stays as it was until the user picks a language.
        QCOMPARE(preferences.text("app_lang"), std::optional<QString>(saved));
    }

    void choiceSurvivesARestart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        {
            JsonFilePreferences preferences(path);
            init(kCatalog, &preferences);
            setLang("ta");
        }
        JsonFilePreferences restarted(path);
        init(kCatalog, &restarted);
        QCOMPARE(appLang().toText(), QString("ta"));
        QCOMPARE(t("Tarot"), QString("டாரோ"));
        setLang("en");
    }

    void failingStoreOnlyLosesTheRemembering()
    {
        MemoryPreferences preferences;
        preferences.failWrites = true;
        init(kCatalog, &preferences);
        setLang("hi");
        QCOMPARE(appLang().toText(), QString("hi"));
        QCOMPARE(t("Tarot"), QString("टैरो"));
        setLang("en");
    }

    void languageTableIsTheMenu()
    {
        const auto all = languages();
        QCOMPARE(all.size(), size_t(17));
        QCOMPARE(QString(all.front().code), QString("en"));
        QCOMPARE(QString::fromUtf8(languageFor("or").shortLabel), QString("ଓଡ଼ି"));
        QCOMPARE(QString::fromUtf8(languageFor("sa").nativeName), QString("संस्कृतम्"));
        QCOMPARE(QString(languageFor("zz").code), QString("en"));
    }
};

QTEST_GUILESS_MAIN(TestI18n)
#include "test_i18n.moc"
