// One app per preferences file: a second start on the same file brings the first one forward
// and ends with 0; another file runs side by side; nothing a dead start left behind blocks the
// next one; a holder that does not answer does not keep the user out, nor is it written over.

#include "utils/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace elvane;

namespace {

constexpr int kStartMs = 60000; // a start under a loaded machine and a sanitizer can be slow

// elvane_desk on the offscreen platform with `preferences`, away from the family server. It
// says how it holds its claim ("claim: held") and when it is asked to come forward.
struct Desk {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray said;

    Desk(const QString& preferences, const QStringList& probes)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ELVANE_PREFERENCES", preferences);
        environment.insert("ELVANE_FAMILY_SERVER", "http://127.0.0.1:9");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_QUICK_BACKEND", "software");
        environment.insert("ELVANE_ACTIVATION_PROBE", "1");
        for (const QString& probe : probes)
            environment.insert(probe, "1");
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(ELVANE_DESK), {});
    }
    ~Desk()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(kStartMs);
        }
    }

    // Waits until the program has said `line`, or has ended without saying it.
    bool waitToSay(const QByteArray& line)
    {
        const QDeadlineTimer deadline(kStartMs);
        while (!said.contains(line + '\n')) {
            if (deadline.hasExpired() || process->state() == QProcess::NotRunning)
                return false;
            process->waitForReadyRead(100);
            said += process->readAllStandardOutput();
        }
        return true;
    }

    // Waits until it ends by itself.
    bool finish()
    {
        const bool ended = process->waitForFinished(kStartMs);
        said += process->readAllStandardOutput();
        return ended && process->exitStatus() == QProcess::NormalExit;
    }

    void kill()
    {
        process->kill();
        process->waitForFinished(kStartMs);
    }
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A socket file with no one behind it, as a process killed while listening leaves it.
bool leaveDeadSocket(const QString& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    if (fd < 0 || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(name);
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

    // Only a live holder keeps a later start off: whatever else is found beside the file is
    // taken over, at once.
    void leftoversAreTakenOver_data()
    {
        QTest::addColumn<QByteArray>("lock"); // the lock file's content; null: no lock file
        QTest::addColumn<bool>("deadSocket");

        QProcess ended;
        ended.start("true", {});
        const bool endedRan = ended.waitForFinished(kStartMs);
        const QByteArray deadPid = endedRan ? QByteArray::number(ended.processId()) : "999999999";
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QTest::newRow("a lock without a pid") << QByteArray("") << false;
        QTest::newRow("a lock of garbage") << QByteArray("\xff\x00 not a pid\n", 13) << false;
        QTest::newRow("a dead process's lock") << deadPid + "\nelvane_desk\n" + host + "\n" << false;
        QTest::newRow("a lock naming a live, unrelated program") << QByteArray::number(::getppid())
                + "\nelvane_desk\n" + host + "\n" << false;
        QTest::newRow("this very process's pid") << QByteArray::number(QCoreApplication::applicationPid())
                + "\n" << false;
        QTest::newRow("a dead socket") << QByteArray() << true;
        QTest::newRow("an empty lock and a dead socket") << QByteArray("") << true;
    }

    void leftoversAreTakenOver()
    {
        QFETCH(QByteArray, lock);
        QFETCH(bool, deadSocket);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        if (!lock.isNull())
            QVERIFY(write(path + ".lock", lock));
        if (deadSocket)
            QVERIFY(leaveDeadSocket(SingleInstance::serverName(path)));

        auto taken = QCoro::waitFor(SingleInstance::claim(path, std::chrono::milliseconds(0)));
        QVERIFY(taken);
        QCOMPARE(taken->how(), SingleInstance::Held);
        QCOMPARE(contentOf(path + ".lock"), QByteArray::number(QCoreApplication::applicationPid()) + "\n");
        // It listens where the next start asks.
        QSignalSpy asked(taken.get(), &SingleInstance::activationRequested);
        QVERIFY(!QCoro::waitFor(SingleInstance::claim(path, std::chrono::milliseconds(0))));
        QCOMPARE(asked.count(), 1);
    }

    // Where no lock can be made (a file in the folder's way, which stops root too), the socket
    // alone keeps a second start on the file off: it hands over instead of opening a window.
    void withoutALockTheSocketHolds()
    {
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("file"), "x"));
        const QString path = dir.filePath("file/preferences.json");
        auto first = QCoro::waitFor(SingleInstance::claim(path));
        QVERIFY(first);
        QCOMPARE(first->how(), SingleInstance::WithoutLock);
        QVERIFY(first->mayWrite()); // the store finds for itself that nothing can be saved there
        QSignalSpy asked(first.get(), &SingleInstance::activationRequested);
        QVERIFY(!QCoro::waitFor(SingleInstance::claim(path)));
        QCOMPARE(asked.count(), 1);
        first.reset();
        auto next = QCoro::waitFor(SingleInstance::claim(path, std::chrono::milliseconds(0)));
        QVERIFY(next);
        QCOMPARE(next->how(), SingleInstance::WithoutLock);
    }

    void secondStartBringsTheFirstForward_data()
    {
        QTest::addColumn<QString>("place"); // of the preferences file in the test's folder
        QTest::addColumn<QByteArray>("claim"); // how the first start holds it
        QTest::newRow("beside its lock") << "preferences.json" << QByteArray("held");
        QTest::newRow("where no lock can be made") << "file/preferences.json" << QByteArray("without_lock");
    }

    void secondStartBringsTheFirstForward()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, claim);
        QTemporaryDir dir;
        QVERIFY(write(dir.filePath("file"), "x"));
        const QString preferences = dir.filePath(place);
        Desk first(preferences, {});
        QVERIFY(first.waitToSay("claim: " + claim));

        Desk second(preferences, { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(second.finish());
        QCOMPARE(second.process->exitCode(), 0);
        QVERIFY2(!second.said.contains("claim:") && !second.said.contains("first_frame"),
            "the second start showed a window");
        QVERIFY(first.waitToSay("activation_requested"));
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    void anotherFileRunsSideBySide()
    {
        QTemporaryDir dir;
        Desk first(dir.filePath("a.json"), {});
        QVERIFY(first.waitToSay("claim: held"));
        Desk second(dir.filePath("b.json"), { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(second.finish());
        QCOMPARE(second.process->exitCode(), 0);
        QVERIFY(second.said.contains("claim: held\n"));
        QVERIFY(second.said.contains("first_frame")); // it drew its own window
        QCOMPARE(first.process->state(), QProcess::Running);
    }

    void aKilledStartDoesNotBlockTheNext()
    {
        QTemporaryDir dir;
        const QString preferences = dir.filePath("preferences.json");
        {
            Desk killed(preferences, {});
            QVERIFY(killed.waitToSay("claim: held"));
            killed.kill(); // SIGKILL: the lock and the socket stay behind
        }
        QVERIFY(QFile::exists(preferences + ".lock"));
        QVERIFY(QFile::exists(SingleInstance::serverName(preferences)));

        Desk next(preferences, { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(next.finish());
        QCOMPARE(next.process->exitCode(), 0);
        QVERIFY(next.said.contains("claim: held\n"));
        QVERIFY(next.said.contains("first_frame"));
    }

    // A holder that hangs: a later start gives up waiting and runs a window of its own, which
    // reads the file but never writes it.
    void anUnansweredHolderIsNotWrittenOver()
    {
        QTemporaryDir dir;
        const QString preferences = dir.filePath("preferences.json");
        Desk hung(preferences, {});
        QVERIFY(hung.waitToSay("claim: held"));
        QCOMPARE(::kill(pid_t(hung.process->processId()), SIGSTOP), 0);
        const auto resume = qScopeGuard([&] { ::kill(pid_t(hung.process->processId()), SIGCONT); });
        const QByteArray before = contentOf(preferences);
        const bool existed = QFile::exists(preferences);

        auto unanswered = QCoro::waitFor(SingleInstance::claim(preferences, std::chrono::milliseconds(0)));
        QVERIFY(unanswered); // a give-up, not a hand-over
        QCOMPARE(unanswered->how(), SingleInstance::Unanswered);
        QVERIFY(!unanswered->mayWrite());
        unanswered.reset();

        Desk own(preferences, { "ELVANE_FIRST_FRAME_PROBE" });
        QVERIFY(own.finish());
        QCOMPARE(own.process->exitCode(), 0);
        QVERIFY(own.said.contains("claim: unanswered\n"));
        QVERIFY(own.said.contains("first_frame"));
        QCOMPARE(QFile::exists(preferences), existed);
        QCOMPARE(contentOf(preferences), before);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
