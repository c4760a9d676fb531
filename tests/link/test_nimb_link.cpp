/*
 * Checks reading and sharing the profile file, opening an app's web page, the installed list and
 * the handling of the initial link, through a complete TestApp. The temporary folder and the local
 * server last for the whole run, while init deletes the profile file and builds a new app before
 * each test and data row, and cleanup ends it. The functions called here take no app: they find
 * the profile path, clock and launcher through the running one, so startApp must come first.
 */
#include "nimb_test_support.h"
#include "test_app.h"

#include "link/nimb_apps.h"
#include "link/nimb_clock.h"
#include "link/nimb_hookup.h"
#include "link/nimb_link.h"
#include "link/url_launcher.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// The text is taken by value because a coroutine keeps its parameters in its own frame; a
// reference could outlive the caller's string.
QCoro::Task<NimbLinkIn> linkTo(QString target)
{
    co_return NimbLinkIn { std::move(target) };
}

} // namespace

class TestNimbLink : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<LocalFamily> _family; // answers 404: the catalogue stays built in
    // Members are destroyed in reverse order, so the app goes before the server it talks to and
    // the folder it writes in.
    std::unique_ptr<TestApp> _app;

    QString profilePath() const { return _dir.filePath("roaming/TALVEN/profile.json"); }

    // An app on the local server and the test's own profile file and content folder.
    void startApp(const QString& profile)
    {
        // The old app has to be gone before the next is built: make_unique alone would construct
        // the new one while the old still lived.
        _app.reset();
        _app = std::make_unique<TestApp>(TestAppOptions { .loadData = false,
            .familyApi = _family->makeApi(),
            .clockMs = 1'767'225'600'123,
            .contentFolder = _dir.filePath("content"),
            .profilePath = profile });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        _family = std::make_unique<LocalFamily>();
        QVERIFY(_family->started);
    }

    void init()
    {
        // The folder outlasts a test, so a profile left by the row before would otherwise be read
        // by the "no file" row.
        QFile::remove(profilePath());
        startApp(profilePath());
    }

    void cleanup() { _app.reset(); }

    void loadsEveryMemberAsText_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<none>": no file
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("no file") << QByteArray("<none>") << QVariantMap {};
        QTest::newRow("empty file") << QByteArray("") << QVariantMap {};
        QTest::newRow("invalid JSON") << QByteArray("{\"name\":") << QVariantMap {};
        QTest::newRow("a list") << QByteArray(R"([{"name":"Asha"}])") << QVariantMap {};
        // C3 opens a two-byte UTF-8 sequence, but 28 is a plain bracket and no continuation byte,
        // so the whole file is refused, not just the name.
        QTest::newRow("not UTF-8") << QByteArray("{\"name\":\"A\xC3\x28\"}") << QVariantMap {};
        QTest::newRow("number dob and stamps")
            << QByteArray(R"({"name":"आशा","dob":19900101,"_at":"1767225600000","_by":"vastel"})")
            << QVariantMap { { "name", "आशा" }, { "dob", "19900101" }, { "_at", "1767225600000" },
                   { "_by", "vastel" } };
        // Values that are not text turn into their JSON spelling: 40.5 to "40.5", null to the word
        // "null", and an object to its compact form.
        QTest::newRow("other kinds of values")
            << QByteArray(R"({"plot_l":40.5,"x":true,"y":null,"z":{"a":1}})")
            << QVariantMap { { "plot_l", "40.5" }, { "x", "true" }, { "y", "null" }, { "z", R"({"a":1})" } };
    }

    void loadsEveryMemberAsText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariantMap, expected);
        if (content != "<none>") {
            QDir().mkpath(QFileInfo(profilePath()).absolutePath());
            writeFile(profilePath(), content);
        }
        const auto loaded = finish(loadNimbProfile());
        QVERIFY(loaded);
        QVariantMap got;
        for (auto it = loaded->cbegin(); it != loaded->cend(); ++it)
            got.insert(it.key(), it.value());
        QCOMPARE(got, expected);
    }

    void sharesTrimmedFieldsInFieldOrder_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QByteArray>("written");
        const QByteArray stamp = R"("_at":"1767225600123","_by":"elvane"})";
        // The blank mobile and the unknown nickname vanish. The map walks facing before name, so
        // the name-first output must come from the field list.
        QTest::newRow("trimmed, blanks and strangers dropped") << QVariantMap {
            { "mobile", "" }, { "name", "  Asha Rao \t" }, { "nickname", "Ash" }, { "facing", " East" }
        } << R"({"name":"Asha Rao","facing":"East",)" + stamp;
        // With no usable field the file is still written, with the stamps alone, which clears the
        // values shared before.
        QTest::newRow("only blanks") << QVariantMap { { "name", "   " }, { "dob", "" } } << "{" + stamp;
        QTest::newRow("all nine, given backwards")
            << QVariantMap { { "facing", "N" }, { "bearing", "12" }, { "plot_b", "30" }, { "plot_l", "40" },
                   { "vehicle", "MH 12 AB 1234" }, { "business", "Kirana" }, { "mobile", "+91 98" },
                   { "dob", "1990-01-01" }, { "name", "आशा" } }
            << R"({"name":"आशा","dob":"1990-01-01","mobile":"+91 98","business":"Kirana","vehicle":"MH 12 AB 1234","plot_l":"40","plot_b":"30","bearing":"12","facing":"N",)"
                + stamp;
        QTest::newRow("quotes stay text")
            << QVariantMap { { "name", "A \"B\" \\ C" } } << "{\"name\":\"A \\\"B\\\" \\\\ C\"," + stamp;
    }

    void sharesTrimmedFieldsInFieldOrder()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(QByteArray, written);
        QDir().mkpath(QFileInfo(profilePath()).absolutePath());
        // An earlier file of a sibling app is replaced whole.
        writeFile(profilePath(), R"({"name":"Old","plot_l":"99","_by":"vastel"})");
        NimbProfile profile;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            profile.insert(it.key(), it.value().toString());
        QCOMPARE(
            finish(shareNimbProfile(profile)), std::optional(20)); // the built-in catalogue minus this app
        QCOMPARE(readFile(profilePath()), written);
        // No temporary or backup file may stay beside the profile.
        QCOMPARE(QDir(QFileInfo(profilePath()).absolutePath()).entryList(QDir::Files),
            QStringList { "profile.json" });
    }

    void sharingCreatesTheFolder()
    {
        // init deletes only the file; the folder may remain from earlier tests and would hide a
        // missing creation step.
        QDir(QFileInfo(profilePath()).absolutePath()).removeRecursively();
        QCOMPARE(finish(shareNimbProfile({ { "name", "Asha" } })), std::optional(20));
        QCOMPARE(
            readFile(profilePath()), QByteArray(R"({"name":"Asha","_at":"1767225600123","_by":"elvane"})"));
    }

    void sharingThatCannotWriteGivesZero()
    {
        // A plain file stands where a folder is needed, so creating TALVEN below it fails,
        // whatever rights the test runs with.
        writeFile(_dir.filePath("a-file"), "not a folder");
        startApp(_dir.filePath("a-file/TALVEN/profile.json"));
        QCOMPARE(finish(shareNimbProfile({ { "name", "Asha" } })), std::optional(0));
    }

    void opensTheWebPageOfAnApp_data()
    {
        QTest::addColumn<bool>("launcherAnswer");
        QTest::newRow("opened") << true;
        QTest::newRow("launcher failed") << false;
    }

    void opensTheWebPageOfAnApp()
    {
        QFETCH(bool, launcherAnswer);
        RecordingUrlLauncher& launcher = _app->launcher();
        launcher.answer = launcherAnswer;
        // Entry 6 is this app, as the expected address shows. The result is the launcher's own
        // answer, while the address is recorded in both cases.
        const auto opened = finish(openNimbApp(builtInNimbApps()[6]));
        QCOMPARE(opened, std::optional(launcherAnswer));
        QCOMPARE(launcher.opened.size(), 1);
        QCOMPARE(launcher.opened[0].toString(QUrl::FullyEncoded),
            _family->base() + "/static/elvane/?do=home&from=elvane");
    }

    void everyCatalogueAppCountsAsInstalled()
    {
        const auto installed = finish(installedNimbApps());
        QVERIFY(installed);
        QVERIFY(installed->contains("elvane"));
        QCOMPARE(installed->size(), 21);
        QCOMPARE(finish(nimbDeviceAbis()), std::optional(QStringList {}));
        // The background registry fetch and content refresh went to the local server only.
        QTRY_VERIFY_WITH_TIMEOUT(!_family->server->requestsTo("/static/nimb-apps.json").empty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            !_family->server->requestsTo("/static/app-content/elvane/manifest.json").empty(), 10000);
    }

    void followsTheInitialLink_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("none") << "" << QList<int> {};
        QTest::newRow("tarot") << "tarot" << QList<int> { 0 };
        QTest::newRow("ramal") << "ramal" << QList<int> { 1 };
        QTest::newRow("other") << "help" << QList<int> {};
        QTest::newRow("case differs") << "Ramal" << QList<int> {};
    }

    void followsTheInitialLink()
    {
        QFETCH(QString, target);
        QFETCH(QList<int>, shown);
        // A provider left from before: hookUpNimb must replace it, or the last check would still
        // find the name "stale".
        setNimbProfileOf([] { return NimbProfile { { "name", "stale" } }; });
        QList<int> sections;
        // linkTo finishes without suspending, so the section is already reported when hookUpNimb
        // returns and no event loop has to run.
        hookUpNimb([&](int section) { sections << section; }, [target] { return linkTo(target); });
        QCOMPARE(sections, shown);
        QVERIFY(nimbProfileOf().isEmpty());
    }

    void theDesktopInitialLinkChangesNothing()
    {
        // The "?" marks a task that gave no result, which would otherwise look like an empty
        // target.
        QCOMPARE(finish(initialNimbLink()).value_or(NimbLinkIn { "?" }).target, QString());
        QList<int> sections;
        hookUpNimb([&](int section) { sections << section; });
        QVERIFY(sections.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNimbLink)
#include "test_nimb_link.moc"
