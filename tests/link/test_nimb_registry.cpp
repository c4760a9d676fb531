/*
 * Drives NimbRegistry and applyNimbRegistry against a local server and an in-memory preferences
 * store, and checks what reaches the shared app catalogue. A registry text arrives by a direct
 * call, a fetch or the stored copy, is accepted or refused as a whole, and on acceptance replaces
 * the list from nimbApps() and raises the version. That list and version live outside the fixture,
 * so cases compare with values read beforehand. Where a case needs a particular answer from the
 * server, it sets it before calling refresh() or ensure().
 */
#include "nimb_test_support.h"

#include "link/nimb_apps.h"
#include "link/nimb_clock.h"
#include "link/nimb_registry.h"

#include <QTest>

#include "test_app.h"

using namespace elvane;
using namespace elvane::testing;

namespace {

const std::string kPath = "/static/nimb-apps.json";

// Builds the smallest useful registry: the id "a1" becomes an entry with id "a1", name "A1" and
// section "social". There is no "windows" key, so such entries carry no update.
std::string registryOf(const QStringList& ids)
{
    Json apps = Json::array();
    for (const auto& id : ids)
        apps.push_back(
            { { "id", id.toStdString() }, { "name", id.toUpper().toStdString() }, { "section", "social" } });
    return Json { { "apps", apps } }.dump();
}

QStringList currentIds()
{
    QStringList ids;
    for (const auto& app : nimbApps())
        ids << app.id;
    return ids;
}

// The number is meaningful only as a difference: a registry that applies adds one, a refused one
// adds nothing.
int version()
{
    return nimbRegistryVersion().toInt();
}

// A registry on a local server with its own preferences store.
struct Fixture {
    LocalFamily family;
    MemoryPreferences preferences;
    int afterCacheLoad = 0;
    // Declared last because it takes family.api when constructed and its callbacks reach
    // preferences and afterCacheLoad through this. Members are destroyed in reverse order, so the
    // registry goes before the things it uses. The captured this also means a Fixture must stay
    // where it was built.
    NimbRegistry registry { family.api, [this] { return &preferences; }, [this] { ++afterCacheLoad; } };

    size_t fetches() const { return family.server->requestsTo(kPath).size(); }
};

} // namespace

class TestNimbRegistry : public QObject {
    Q_OBJECT

    std::unique_ptr<elvane::testing::TestApp> _app; // a fresh app per case: the family layer starts anew

private slots:
    void init()
    {
        _app = std::make_unique<elvane::testing::TestApp>(
            elvane::testing::TestAppOptions { .loadData = false });
    }
    void cleanup() { _app.reset(); }

    void appliesOnlyWholeRegistriesOfTwoOrMoreApps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("applied"); // empty: not applied
        // One app is below the minimum of two, so even a well-formed registry is refused.
        QTest::newRow("one app") << QString::fromStdString(registryOf({ "a1" })) << QStringList {};
        // A registry that leaves out "elvane" still applies, and the app adds itself at the end:
        // a2, b2 becomes a2, b2, elvane. The next row shows that a listed "elvane" keeps its place
        // and is not added twice.
        QTest::newRow("two apps, this app appended")
            << QString::fromStdString(registryOf({ "a2", "b2" })) << QStringList { "a2", "b2", "elvane" };
        QTest::newRow("this app already listed")
            << QString::fromStdString(registryOf({ "elvane", "c3" })) << QStringList { "elvane", "c3" };
        QTest::newRow("other keys ignored")
            << R"({"v":9,"apps":[{"id":"a4"},{"id":"b4"}],"x":[]})" << QStringList { "a4", "b4", "elvane" };
        // The text is valid JSON and has two apps, but "windows" must not be a string. One bad
        // entry refuses the whole registry, not just that app.
        QTest::newRow("windows as text")
            << R"({"apps":[{"id":"a5"},{"id":"b5","windows":"https:\/\/x/b.zip"}]})" << QStringList {};
        // Two good entries would meet the minimum by themselves; the third, a bare string, still
        // makes the whole text fail instead of being skipped.
        QTest::newRow("an app that is no object")
            << R"({"apps":[{"id":"a6"},{"id":"b6"},"c6"]})" << QStringList {};
        QTest::newRow("apps not a list") << R"({"apps":{"id":"a7"}})" << QStringList {};
        QTest::newRow("top level a list") << R"([{"apps":[]}])" << QStringList {};
        QTest::newRow("not JSON") << "{\"apps\":[" << QStringList {};
        QTest::newRow("empty") << "" << QStringList {};
    }

    void appliesOnlyWholeRegistriesOfTwoOrMoreApps()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, applied);
        const QStringList before = currentIds();
        const int versionBefore = version();
        // The return value, the list and the version must agree: true goes with a new list and one
        // version step, false with both unchanged.
        QCOMPARE(applyNimbRegistry(text), !applied.isEmpty());
        QCOMPARE(currentIds(), applied.isEmpty() ? before : applied);
        QCOMPARE(version(), versionBefore + (applied.isEmpty() ? 0 : 1));
        // Runs only for rows where the app had to add itself. The added entry must carry the
        // description of the built-in entry at index 6, so that index has to stay this app's place
        // in builtInNimbApps().
        if (applied.endsWith("elvane") && !text.contains("elvane"))
            QCOMPARE(nimbApps().last().about, builtInNimbApps()[6].about);
    }

    void fetchAppliesAndKeepsTheText()
    {
        Fixture f;
        QVERIFY(f.family.started);
        // "elvane" is listed here so that nothing is appended and the catalogue equals the served
        // ids exactly.
        const std::string text = registryOf({ "f1", "f2", "elvane" });
        f.family.server->setAnswer(kPath, answerWith(text));
        const int before = version();
        QCOMPARE(finish(f.registry.refresh()), std::optional(true));
        QCOMPARE(currentIds(), (QStringList { "f1", "f2", "elvane" }));
        QCOMPARE(version(), before + 1);
        // The stored copy equals the served text character for character, so it is the received
        // text that is kept, not the catalogue written out again.
        QCOMPARE(f.preferences.text(kNimbRegistryKey), std::optional(QString::fromStdString(text)));
    }

    void aRegistryThatDoesNotApplyIsNotKept_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("one app") << QString::fromStdString(registryOf({ "g1" })) << 200;
        QTest::newRow("windows as text") << R"({"apps":[{"id":"g2"},{"id":"g3","windows":"z"}]})" << 200;
        // This body would apply with status 200, so the status alone causes the refusal.
        QTest::newRow("status 500") << QString::fromStdString(registryOf({ "g4", "g5" })) << 500;
    }

    void aRegistryThatDoesNotApplyIsNotKept()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        Fixture f;
        QVERIFY(f.family.started);
        // The old copy need not be valid JSON: refresh() has to leave it alone, and the marker
        // text shows whether it was overwritten.
        f.preferences.setText(kNimbRegistryKey, "previous good copy");
        f.family.server->setAnswer(kPath, answerWith(body.toStdString(), status));
        const QStringList before = currentIds();
        QCOMPARE(finish(f.registry.refresh()), std::optional(false));
        QCOMPARE(currentIds(), before);
        QCOMPARE(f.preferences.text(kNimbRegistryKey), std::optional(QStringLiteral("previous good copy")));
    }

    // The served registry would apply, so the false result comes from the failed write: a fetch
    // counts as successful only if its text was also stored.
    void aStoreThatFailsMakesTheFetchFail()
    {
        Fixture f;
        QVERIFY(f.family.started);
        f.preferences.failWrites = true;
        f.family.server->setAnswer(kPath, answerWith(registryOf({ "h1", "h2" })));
        QCOMPARE(finish(f.registry.refresh()), std::optional(false));
    }

    void minuteStampMovesWithTheClockMinute()
    {
        Fixture f;
        QVERIFY(f.family.started);
        // One second into minute 29500000. Adding 58 s gives second 59 of the same minute; adding
        // 60 s more gives second 59 of minute 29500001. The LL suffix keeps the product, about
        // 1.77e12, out of 32-bit arithmetic.
        ManualClock clock(60'000LL * 29'500'000 + 1'000);
        f.family.api.setClock(clock);
        f.family.server->setAnswer(kPath, answerWith(registryOf({ "i1", "i2" })));
        // Each call is forced, since an unforced one would reuse the last result and send no
        // request with a new stamp.
        QCOMPARE(finish(f.registry.refresh(true)), std::optional(true));
        clock.ms += 58'000; // still the same minute
        QCOMPARE(finish(f.registry.refresh(true)), std::optional(true));
        clock.ms += 60'000;
        QCOMPARE(finish(f.registry.refresh(true)), std::optional(true));
        const auto requests = f.family.server->requestsTo(kPath);
        QCOMPARE(requests.size(), size_t(3));
        QCOMPARE(QString::fromStdString(requests[0].query), QStringLiteral("t=29500000"));
        QCOMPARE(requests[1].query, requests[0].query);
        QCOMPARE(QString::fromStdString(requests[2].query), QStringLiteral("t=29500001"));
    }

    void reusesTheLastResultUnlessForced()
    {
        Fixture f;
        QVERIFY(f.family.started);
        f.family.server->setAnswer(kPath, answerWith(registryOf({ "j1", "j2" })));
        QCOMPARE(finish(f.registry.refresh()), std::optional(true));
        QCOMPARE(finish(f.registry.refresh()), std::optional(true));
        QCOMPARE(f.fetches(), size_t(1));
        QCOMPARE(finish(f.registry.refresh(true)), std::optional(true));
        QCOMPARE(f.fetches(), size_t(2));
    }

    void aFailedFetchIsNotRetriedWithoutForce()
    {
        Fixture f;
        QVERIFY(f.family.started);
        f.family.server->setAnswer(kPath, answerStatus(503));
        QCOMPARE(finish(f.registry.refresh()), std::optional(false));
        // The server would now succeed, yet the next unforced call still returns the remembered
        // false and sends nothing. The forced call replaces that result, and the last unforced
        // call then returns true from memory.
        f.family.server->setAnswer(kPath, answerWith(registryOf({ "k1", "k2" })));
        QCOMPARE(finish(f.registry.refresh()), std::optional(false));
        QCOMPARE(f.fetches(), size_t(1));
        QCOMPARE(finish(f.registry.refresh(true)), std::optional(true));
        QCOMPARE(f.fetches(), size_t(2));
        QCOMPARE(finish(f.registry.refresh()), std::optional(true));
        QCOMPARE(f.fetches(), size_t(2));
    }

    void unreachableServerGivesFalse()
    {
        Fixture f;
        QVERIFY(f.family.started);
        // Stopped only after the fixture has started, so the failure is a lost connection. It must
        // come back as false, not as an exception or a call that never ends.
        f.family.server->stop();
        QCOMPARE(finish(f.registry.refresh()), std::optional(false));
    }

    void callersWithoutForceJoinTheRunningFetch()
    {
        Fixture f;
        QVERIFY(f.family.started);
        auto slow = answerWith(registryOf({ "l1", "l2" }));
        // The delay keeps the first fetch running while the second call is made. Both are started
        // before either is awaited; awaiting the first at once would test reuse of a finished
        // result instead.
        slow.delayMs = 300;
        f.family.server->setAnswer(kPath, slow);
        const auto first = start(f.registry.refresh());
        const auto second = start(f.registry.refresh());
        QCOMPARE(await(first), std::optional(true));
        QCOMPARE(await(second), std::optional(true));
        QCOMPARE(f.fetches(), size_t(1));
    }

    void ensureAppliesTheCacheOnceForAllCallers()
    {
        Fixture f;
        QVERIFY(f.family.started);
        const std::string cached = registryOf({ "m1", "m2", "elvane" });
        f.preferences.setText(kNimbRegistryKey, QString::fromStdString(cached));
        f.family.server->setAnswer(kPath, answerStatus(404)); // the background fetch fails quietly
        const int before = version();
        // Both calls start before either is awaited, so they overlap. The cache must be applied
        // once for the two of them: one version step and one callback, and the later third call
        // adds no callback.
        const auto first = start(asBool(f.registry.ensure()));
        const auto second = start(asBool(f.registry.ensure()));
        QVERIFY(await(first) && await(second));
        QCOMPARE(currentIds(), (QStringList { "m1", "m2", "elvane" }));
        QCOMPARE(version(), before + 1);
        QCOMPARE(f.afterCacheLoad, 1);
        QVERIFY(finished(f.registry.ensure()));
        QCOMPARE(f.afterCacheLoad, 1);
        // One background fetch follows the cache load; it leaves the cached catalogue in place.
        QTRY_COMPARE_WITH_TIMEOUT(f.fetches(), size_t(1), 10000);
        // The background fetch has already failed with 404, so this unforced call takes over its
        // result without a second request.
        QCOMPARE(finish(f.registry.refresh()), std::optional(false));
        QCOMPARE(f.fetches(), size_t(1));
        QCOMPARE(currentIds(), (QStringList { "m1", "m2", "elvane" }));
    }

    void aBrokenCacheLeavesTheCatalogue()
    {
        Fixture f;
        QVERIFY(f.family.started);
        f.preferences.setText(kNimbRegistryKey, "{broken");
        const QStringList before = currentIds();
        QVERIFY(finished(f.registry.ensure()));
        QCOMPARE(currentIds(), before);
        // The callback runs even when the stored text cannot be applied, so it signals that the
        // cache step is over, not that it succeeded.
        QCOMPARE(f.afterCacheLoad, 1);
        QCOMPARE(finish(f.registry.refresh()), std::optional(false)); // joins the background fetch
    }
};

// Runs on a QCoreApplication, without a display. The moc include below is needed because a class
// with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestNimbRegistry)
#include "test_nimb_registry.moc"
