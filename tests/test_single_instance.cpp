// One app per preferences file: a second start on the same file brings the first one forward
// and ends with 0; another file runs side by side; a start killed on the way leaves nothing
// that blocks the next one.

#include "utils/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace elvane;

namespace {

constexpr int kStartMs = 60000; // a start under a loaded machine and a sanitizer can be slow

// elvane_desk on the offscreen platform with `preferences`, away from the family server.
std::unique_ptr<QProcess> startDesk(const QString& preferences, const QStringList& probes)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ELVANE_PREFERENCES", preferences);
    environment.insert("ELVANE_FAMILY_SERVER", "http://127.0.0.1:9");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_QUICK_BACKEND", "software");
    for (const QString& probe : probes)
        environment.insert(probe, "1");
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(ELVANE_DESK), {});
    return process;
}

// Waits until the program on `preferences` holds its claim.
bool waitForClaim(const QString& preferences)
{
    const QDeadlineTimer deadline(kStartMs);
    while (!QFile::exists(preferences + ".lock")) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

void stop(QProcess& process)
{
    process.kill();
    process.waitForFinished(kStartMs);
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void onlyTheFirstClaimHolds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        auto first = QCoro::waitFor(SingleInstance::claim(path));
        QVERIFY(first);
        QSignalSpy asked(first.get(), &SingleInstance::activationRequested);

        QVERIFY(!QCoro::waitFor(SingleInstance::claim(path)));
        QCOMPARE(asked.count(), 1);
        QVERIFY(QCoro::waitFor(SingleInstance::claim(dir.filePath("other.json"))));

        first.reset(); // the app ended: the file is free again
        QVERIFY(QCoro::waitFor(SingleInstance::claim(path)));
    }

    void everySpellingOfAPathIsOneFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("real/sub"));
        QVERIFY(QFile::link(dir.filePath("real"), dir.filePath("linked")));
        const QString name = SingleInstance::serverName(dir.filePath("real/preferences.json"));
        QCOMPARE(SingleInstance::serverName(dir.filePath("real/sub/../preferences.json")), name);
        QCOMPARE(SingleInstance::serverName(dir.filePath("linked/preferences.json")), name);
        QVERIFY(SingleInstance::serverName(dir.filePath("real/other.json")) != name);
    }

    void secondStartBringsTheFirstForward()
    {
        QTemporaryDir dir;
        const QString preferences = dir.filePath("preferences.json");
        auto first = startDesk(preferences, { "ELVANE_ACTIVATION_PROBE" });
        QVERIFY(waitForClaim(preferences));

        auto second = startDesk(preferences, { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(second->waitForFinished(kStartMs));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QVERIFY2(
            !second->readAllStandardOutput().contains("first_frame"), "the second start showed a window");
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += first->readAllStandardOutput()).contains("activation_requested"), kStartMs);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void anotherFileRunsSideBySide()
    {
        QTemporaryDir dir;
        auto first = startDesk(dir.filePath("a.json"), {});
        QVERIFY(waitForClaim(dir.filePath("a.json")));
        auto second = startDesk(dir.filePath("b.json"), { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(second->waitForFinished(kStartMs));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(second->readAllStandardOutput().contains("first_frame")); // it drew its own window
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void aKilledStartDoesNotBlockTheNext()
    {
        QTemporaryDir dir;
        const QString preferences = dir.filePath("preferences.json");
        auto killed = startDesk(preferences, {});
        QVERIFY(waitForClaim(preferences));
        stop(*killed); // SIGKILL: the lock and the socket stay behind
        QVERIFY(QFile::exists(preferences + ".lock"));

        auto next = startDesk(preferences, { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(next->waitForFinished(kStartMs));
        QCOMPARE(next->exitCode(), 0);
        QVERIFY(next->readAllStandardOutput().contains("first_frame"));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
