#include "link/nimb_api.h"
#include "link/nimb_apps.h"

#include <QSet>
#include <QTest>

#include "test_app.h"
#include <stdexcept>

using namespace elvane;
using namespace elvane::testing;

namespace {

QStringList idsOf(const QList<NimbApp>& apps)
{
    QStringList ids;
    for (const auto& app : apps)
        ids << app.id;
    return ids;
}

} // namespace

class TestNimbApps : public QObject {
    Q_OBJECT

    std::unique_ptr<elvane::testing::TestApp> _app; // a fresh app per case: the family layer starts anew

private slots:
    void init()
    {
        _app = std::make_unique<elvane::testing::TestApp>(
            elvane::testing::TestAppOptions { .loadData = false });
    }
    void cleanup() { _app.reset(); }

    // Nothing in this test applies a registry, so the built-in catalogue stays current.
    void builtInCatalogueIsCurrentUntilARegistryIsApplied()
    {
        const auto& apps = nimbApps();
        QCOMPARE(apps.size(), 21);
        QCOMPARE(idsOf(apps), idsOf(builtInNimbApps()));
        const QStringList ids = idsOf(apps);
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 21);

        const NimbApp& self = apps[6];
        QCOMPARE(self.id, QStringLiteral("elvane"));
        QCOMPARE(self.name, QStringLiteral("Elvane"));
        QCOMPARE(self.emoji, QStringLiteral("🔮"));
        QCOMPARE(self.scheme, QStringLiteral("vovoredada"));
        QVERIFY(!self.package.isEmpty());
        QCOMPARE(self.web, QStringLiteral("elvane"));
        QCOMPARE(self.about,
            QStringLiteral(
                "Tarot cards and Ramal / Prashna — ask a question, read the answer. Works offline."));
        QCOMPARE(self.section, QStringLiteral("occult"));

        for (const auto& app : apps) {
            QVERIFY2(isNimbSectionId(app.section), qPrintable(app.id));
            QVERIFY2(!app.about.isEmpty() && !app.name.isEmpty() && !app.web.isEmpty(), qPrintable(app.id));
            QVERIFY2(app.aboutTexts.isEmpty() && !app.android && !app.windows, qPrintable(app.id));
        }
        const auto found = nimbAppById(QStringLiteral("elvane"));
        QVERIFY(found);
        QCOMPARE(found->about, self.about);
        QVERIFY(!nimbAppById(QStringLiteral("nobody")));
    }

    void setNimbAppsIgnoresAnEmptyList()
    {
        setNimbApps({});
        QCOMPARE(nimbApps().size(), 21);
    }

    void groupsBySectionInSectionOrder()
    {
        const auto grouped = nimbBySection(builtInNimbApps());
        QStringList sections;
        qsizetype total = 0;
        for (const auto& [section, apps] : grouped) {
            sections << section.id;
            total += apps.size();
            QStringList expected; // the catalogue's own order within the section
            for (const auto& app : builtInNimbApps()) {
                if (app.section == section.id)
                    expected << app.id;
            }
            QCOMPARE(idsOf(apps), expected);
        }
        QCOMPARE(sections, (QStringList { "general", "social", "business", "occult", "vaastu" }));
        QCOMPARE(total, qsizetype(21));

        QList<NimbApp> some;
        for (const auto& app : builtInNimbApps()) {
            if (app.section == "vaastu" || app.section == "general")
                some << app;
        }
        QStringList present;
        for (const auto& [section, apps] : nimbBySection(some))
            present << section.id;
        QCOMPARE(present, (QStringList { "general", "vaastu" }));
        QVERIFY(nimbBySection({}).isEmpty());
    }

    void sectionsAreTheFiveInOrder()
    {
        const auto sections = nimbSections();
        QCOMPARE(sections.size(), size_t(5));
        QCOMPARE(sections[3].id, QStringLiteral("occult"));
        QCOMPARE(sections[3].emoji, QStringLiteral("🔮"));
        QCOMPARE(sections[3].title, QStringLiteral("Specialised: Astrology & occult"));
        QCOMPARE(sections[2].description,
            QStringLiteral("Run a shop or a trade — credit, stock, sales and books."));
    }

    void convertsAndDefaultsEveryMember_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("expected"); // id, name, emoji, scheme, package, web, about, section
        QTest::newRow("everything missing")
            << "{}" << QStringList { "null", "null", "", "null", "null", "null", "", "general" };
        QTest::newRow("nulls")
            << R"({"id":"x","name":null,"emoji":null,"scheme":null,"package":null,"web":null,"about":null,"section":null})"
            << QStringList { "x", "null", "", "null", "null", "x", "", "general" };
        QTest::newRow("numbers and booleans")
            << R"({"id":7,"name":true,"emoji":false,"scheme":1.5,"package":-2,"about":0,"section":"social"})"
            << QStringList { "7", "true", "false", "1.5", "-2", "7", "0", "social" };
        QTest::newRow("own web") << R"({"id":"a","web":"apps/a","section":"vaastu"})"
                                 << QStringList { "a", "null", "", "null", "null", "apps/a", "", "vaastu" };
        QTest::newRow("unknown section, known id")
            << R"({"id":"vastel","section":"homes"})"
            << QStringList { "vastel", "null", "", "null", "null", "vastel", "", "vaastu" };
        QTest::newRow("unknown section, unknown id")
            << R"({"id":"zz","section":"homes"})"
            << QStringList { "zz", "null", "", "null", "null", "zz", "", "general" };
        QTest::newRow("section differing in case")
            << R"({"id":"zz","section":"Occult"})"
            << QStringList { "zz", "null", "", "null", "null", "zz", "", "general" };
        QTest::newRow("markup stays text")
            << R"({"id":"m","name":"<b>Bold</b>","section":"general"})"
            << QStringList { "m", "<b>Bold</b>", "", "null", "null", "m", "", "general" };
    }

    void convertsAndDefaultsEveryMember()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, expected);
        const NimbApp app = NimbApp::fromJson(Json::parse(json.toStdString()));
        QCOMPARE((QStringList {
                     app.id, app.name, app.emoji, app.scheme, app.package, app.web, app.about, app.section }),
            expected);
        QVERIFY(app.aboutTexts.isEmpty() && !app.android && !app.windows);
    }

    void keepsTranslationsAndInstallData()
    {
        const NimbApp app = NimbApp::fromJson(Json::parse(
            R"({"id":"a","about_t":{"hi":"हिंदी","mr":5},"android":{"build":3},"windows":{"build":491486,"zip":"https:\/\/x/a.zip"}})"));
        QCOMPARE(app.aboutTexts, (QMap<QString, QString> { { "hi", "हिंदी" }, { "mr", "5" } }));
        QVERIFY(app.android && (*app.android)["build"] == 3);
        QVERIFY(app.windows && (*app.windows)["zip"] == "https://x/a.zip");
    }

    void refusesInstallDataThatIsNoObject_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("about_t text") << R"({"id":"a","about_t":"hi"})";
        QTest::newRow("android list") << R"({"id":"a","android":[1]})";
        QTest::newRow("windows text") << R"({"id":"a","windows":"https:\/\/x/a.zip"})";
    }

    void refusesInstallDataThatIsNoObject()
    {
        QFETCH(QString, json);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, NimbApp::fromJson(Json::parse(json.toStdString())));
    }

    void webUrlKeepsTheFolderInThePath()
    {
        NimbApi::instance().setBaseUrl(QStringLiteral("https://family.example/base"));
        NimbApp app = builtInNimbApps()[6];
        QCOMPARE(app.webUrl().toString(), QStringLiteral("https://family.example/base/static/elvane/"));
        app.web = QStringLiteral("x?evil=1#top");
        const QUrl odd = app.webUrl();
        QCOMPARE(odd.host(), QStringLiteral("family.example"));
        QVERIFY(!odd.hasQuery() && !odd.hasFragment());
        QCOMPARE(odd.path(), QStringLiteral("/base/static/x?evil=1#top/"));
    }
};

QTEST_GUILESS_MAIN(TestNimbApps)
#include "test_nimb_apps.moc"
