#include "utils/preferences.h"
#include "utils/save_worker.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <limits>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace elvane;

class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void keepsTextsAndIntegersAcrossRestarts()
    {
        QTemporaryDir dir;
        // Neither folder exists yet, so the store has to create both before it can save.
        const QString path = dir.filePath("nested/folder/preferences.json");
        {
            JsonFilePreferences store(path);
            QVERIFY(store.setText("app_lang", "ta"));
            // This is 2^53 + 1, the first whole number a double cannot hold. Passed through a
            // double it would come back as 9007199254740992.
            QVERIFY(store.setInteger("count", 9007199254740993LL));
            QVERIFY(store.setText("gone", "x"));
            // Quotes, a backslash, control characters and a character outside the 16-bit range all
            // need correct escaping or encoding, in the key as well as the value.
            QVERIFY(store.setText(
                "tricky \"key\"", QString::fromUtf8("a \"quoted\" \\ back\nslash\t\x01 हिंदी 🔮")));
            QVERIFY(store.remove("gone"));
        }
        JsonFilePreferences reopened(path);
        QCOMPARE(reopened.start().kind, PreferencesStart::Sound);
        QCOMPARE(reopened.text("app_lang"), std::optional<QString>("ta"));
        QCOMPARE(reopened.integer("count"), std::optional<qint64>(9007199254740993LL));
        // json returns the value as JSON source, so the integer has bare digits while the text
        // keeps its quotes.
        QCOMPARE(reopened.json("count"), std::optional<std::string>("9007199254740993"));
        QCOMPARE(reopened.json("app_lang"), std::optional<std::string>("\"ta\""));
        QCOMPARE(reopened.json("gone"), std::nullopt);
        QCOMPARE(reopened.text("gone"), std::nullopt);
        QCOMPARE(reopened.text("tricky \"key\""),
            std::optional<QString>(QString::fromUtf8("a \"quoted\" \\ back\nslash\t\x01 हिंदी 🔮")));
        // A key holds one kind of value: an integer is no text and a text no integer.
        QCOMPARE(reopened.text("count"), std::nullopt);
        QCOMPARE(reopened.integer("app_lang"), std::nullopt);
    }

    void unreadableFileIsKeptAsideAndStoreStartsEmpty_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("{\"app_lang\": \"hi\"");
        QTest::newRow("a list") << QByteArray("[1, 2]");
        // The JSON around it is well formed, but the bytes FF and FE cannot occur in UTF-8.
        QTest::newRow("invalid utf-8") << QByteArray("{\"app_lang\": \"\xff\xfe\"}");
        QTest::newRow("nested 100,000 deep") << QByteArray("{\"x\":") + QByteArray(100000, '[');
        // An empty file that exists is treated as damaged and set aside, not as a new store.
        QTest::newRow("empty") << QByteArray("");
    }

    void unreadableFileIsKeptAsideAndStoreStartsEmpty()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        JsonFilePreferences store(path);
        QCOMPARE(store.text("app_lang"), std::nullopt);
        QCOMPARE(store.start().kind, PreferencesStart::SetAside);
        QCOMPARE(store.start().path, path);
        QCOMPARE(store.start().copy, store.setAsidePath());
        QVERIFY(store.setAsidePath().startsWith(path + ".broken-"));
        QFile aside(store.setAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // The copy must hold the same bytes as before, so that nothing of the damaged file is
        // lost.
        QCOMPARE(aside.readAll(), content);

        QVERIFY(store.setText("app_lang", "bn"));
        // The first store is still open when the next line reads the file, so the save has to be
        // finished here.
        QVERIFY(store.flush());
        QCOMPARE(JsonFilePreferences(path).text("app_lang"), std::optional<QString>("bn"));
    }

    // A process killed at any moment while it saves leaves a file that reads whole: the previous
    // content or the new one, never half of one. Before the saves that are killed, the store may
    // have met a failing save that then succeeded (what it held meanwhile must all be on disk),
    // or be reached through a link (which must still name a whole target).
    void killedWhileSavingLeavesAWholeFile_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("killAfterMs");
        for (const char* before : { "nothing", "a failed save", "a link" })
            for (int ms : { 5, 20, 60, 150 })
                QTest::newRow(qPrintable(QString("%1, after %2 ms").arg(before).arg(ms))) << before << ms;
    }

    // The next start also clears away what the killed save left beside the file, and nothing
    // else of the folder.
    void killedWhileSavingLeavesAWholeFile()
    {
        QFETCH(QString, before);
        QFETCH(int, killAfterMs);
        const bool failed = before == "a failed save";
        const bool link = before == "a link";
        QTemporaryDir dir;
        const QString folder = dir.filePath("profile");
        const QString path = folder + "/preferences.json";
        const QString target = link ? dir.filePath("real/elvane.json") : path;
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(dir.filePath("real")));
        QVERIFY(JsonFilePreferences(target).setText("elvane.history", "first"));
        if (link)
            QVERIFY(QFile::link("../real/elvane.json", path));
        const QStringList others { "preferences.json.backup", "preferences.json.saving-notes.txt",
            "preferences.json.saving-abc", "other.json.saving-ABC123" };
        for (const QString& name : others) {
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        int ready[2];
        QVERIFY(pipe(ready) == 0);
        // The child saves large values over and over until it is killed mid-way.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(ready[0]);
            JsonFilePreferences store(path);
            if (failed) {
                // A file in the folder's place fails the save (root included); the folder back,
                // the retry at flush saves what was held.
                const QString aside = dir.filePath("profile-aside");
                if (!QFile::rename(folder, aside) || !QFile(folder).open(QIODevice::WriteOnly))
                    _exit(3);
                store.setText("app_lang", "ta");
                if (store.flush() || !QFile::remove(folder) || !QFile::rename(aside, folder)
                    || !store.flush())
                    _exit(4);
            }
            if (write(ready[1], "r", 1) != 1)
                _exit(5);
            const std::string big(4 << 20, 'x');
            for (int i = 0;; ++i)
                store.setUtf8Text("elvane.history", std::to_string(i % 10) + big);
        }
        close(ready[1]);
        pollfd wait { ready[0], POLLIN, 0 };
        char signal = 0;
        // Ends when the child is ready or has ended (the pipe then closes), or after 30 s.
        const bool started = poll(&wait, 1, 30000) == 1 && read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        if (started)
            QThread::msleep(killAfterMs);
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(started && WIFSIGNALED(status),
            qPrintable(QString("the child ended with %1").arg(WIFEXITED(status) ? WEXITSTATUS(status) : -1)));
        QFile leftover(target + ".saving-Ab12Cd"); // as a save killed earlier leaves it
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();

        JsonFilePreferences after(path);
        QVERIFY2(after.setAsidePath().isEmpty(), "the file was left broken");
        const QString saved = after.text("elvane.history").value_or("<missing>");
        QVERIFY2(saved == "first" || (saved.size() == (4 << 20) + 1 && saved.count('x') == 4 << 20),
            qPrintable(saved.left(40)));
        if (failed)
            QCOMPARE(after.text("app_lang"), std::optional<QString>("ta"));
        QStringList expected = others + QStringList { "preferences.json" };
        expected.sort();
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        QCOMPARE(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden),
            link ? QStringList { "elvane.json" } : QStringList {});
    }

    // Saves run behind the caller's back; each one is the whole store, so the file ends with
    // the last change whatever order the worker met them in, and a closed store has saved all.
    void theLastChangeIsTheOneSaved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        {
            JsonFilePreferences store(path);
            for (int i = 0; i < 200; ++i) {
                QVERIFY(store.setInteger("count", i));
                QVERIFY(store.setText("elvane.history", QString(1000 + i, 'x')));
            }
            QVERIFY(store.remove("count"));
        }
        JsonFilePreferences reopened(path);
        QCOMPARE(reopened.integer("count"), std::nullopt);
        // The last round has i = 199, so its text is 1000 + 199 = 1199 characters long.
        QCOMPARE(reopened.text("elvane.history").value_or("").size(), 1199);
    }

    void environmentChoosesTheFile()
    {
        qputenv("ELVANE_PREFERENCES", "/tmp/elvane-profile-b/preferences.json");
        QCOMPARE(JsonFilePreferences::defaultPath(), QString("/tmp/elvane-profile-b/preferences.json"));
        // Also keeps the setting from reaching later tests in this process.
        qunsetenv("ELVANE_PREFERENCES");
        QVERIFY(JsonFilePreferences::defaultPath().endsWith("/preferences.json"));
    }

    void failedWriteKeepsTheChangeForThisRun()
    {
        QTemporaryDir dir;
        // The parent of the preferences path is a plain file, so the folder cannot be made and the
        // save must fail.
        const QString blocked = dir.filePath("blocked");
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        JsonFilePreferences store(blocked + "/preferences.json");
        store.setText("app_lang", "hi");
        // flush is where the failure shows. The value itself stays readable from memory.
        QVERIFY(!store.flush());
        QCOMPARE(store.text("app_lang"), std::optional<QString>("hi"));
    }

    // A save that fails (here a file takes the folder's place, which stops root as well) is
    // heard, keeps everything in memory, and is tried again with the next change and at exit
    // (flush), without a new change being needed.
    void aFailedSaveIsHeardAndTriedAgain()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("profile");
        const QString path = folder + "/preferences.json";
        QVERIFY(QDir().mkpath(folder));
        const auto block = [&] {
            QVERIFY(QDir(folder).removeRecursively());
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        };
        const auto unblock = [&] { QVERIFY(QFile::remove(folder) && QDir().mkpath(folder)); };
        const auto onDisk = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        std::mutex mutex;
        QList<bool> heard;
        JsonFilePreferences store(path);
        store.setSaveListener([&](bool saved) {
            std::lock_guard lock(mutex);
            heard << saved;
        });

        block();
        QVERIFY(store.setText("elvane.history", "first"));
        QVERIFY(!store.flush()); // the change's save and the retry both fail
        QCOMPARE(store.text("elvane.history"), std::optional<QString>("first"));
        unblock();
        QVERIFY(store.flush()); // tried again at exit: no new change needed
        QVERIFY(onDisk().contains("first"));

        block();
        QVERIFY(store.setText("elvane.history", "second"));
        QVERIFY(!store.flush());
        unblock();
        QVERIFY(store.setText("app_lang", "ta")); // the next change saves everything held
        QVERIFY(store.flush());
        QVERIFY(onDisk().contains("second") && onDisk().contains("\"ta\""));
        std::lock_guard lock(mutex);
        QCOMPARE(heard, QList<bool>({ false, false, true, false, false, true }));
    }

    // The file keeps what it is: a link stays a link and its target gets the saves (the new
    // file made beside the target, not the link), and the permission bits survive each save.
    void theFileKeepsItsIdentity_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("mode"); // QFileDevice::Permissions of the file before the save
        const int ownerRw = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser);
        const int group = int(QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        const int others = int(QFileDevice::ReadOther);
        QTest::newRow("private") << false << ownerRw;
        QTest::newRow("shared with the group") << false << (ownerRw | group);
        QTest::newRow("readable by all") << false << (ownerRw | group | others);
        QTest::newRow("through a link") << true << (ownerRw | group);
    }

    void theFileKeepsItsIdentity()
    {
        QFETCH(bool, link);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("real")) && QDir().mkpath(dir.filePath("profile")));
        const QString target = dir.filePath(link ? "real/elvane.json" : "profile/preferences.json");
        const QString path = dir.filePath("profile/preferences.json");
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"app_lang":"hi"})");
        }
        QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(mode)));
        if (link)
            QVERIFY(QFile::link("../real/elvane.json", path));
        {
            JsonFilePreferences store(path);
            QCOMPARE(store.start().kind, PreferencesStart::Sound);
            QVERIFY(store.setText("app_lang", "ta"));
            QVERIFY(store.flush());
        }
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        QCOMPARE(int(QFile::permissions(target)), mode);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"ta\""));
        QCOMPARE(JsonFilePreferences(path).text("app_lang"), std::optional<QString>("ta"));
    }

    // A file the user made read-only is not replaced behind their back: the session runs
    // without saving, and the store says so at start.
    void aReadOnlyFileIsNotReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"app_lang":"hi"})");
        }
        const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, readOnly));
        {
            JsonFilePreferences store(path);
            QCOMPARE(store.start().kind, PreferencesStart::ReadOnlyFile);
            QCOMPARE(store.text("app_lang"), std::optional<QString>("hi"));
            QVERIFY(!store.setText("app_lang", "ta"));
            QCOMPARE(store.text("app_lang"), std::optional<QString>("ta")); // kept for this run
            QVERIFY(!store.flush());
        }
        // The "user" bits tell what this process may do (root may write anything), not the file's bits.
        const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        QCOMPARE(QFile::permissions(path) & ~userBits, readOnly & ~userBits);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(R"({"app_lang":"hi"})"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "preferences.json" });
    }

    // A file that cannot be read may hold every reading the user has: it is never written over,
    // and the store keeps this run's changes in memory only.
    void unreadableFileIsNeverWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder in its place") << "folder";
        // Opened by no one, root included.
        QTest::newRow("a socket in its place") << "socket";
        // Root reads every file: the row means something only to other users.
        if (geteuid() != 0)
            QTest::newRow("no permission to read") << "permission";
    }

    void unreadableFileIsNeverWritten()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        QLocalServer socket;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "socket") {
            QVERIFY(socket.listen(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(R"({"app_lang": "hi"})");
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
        }
        const QStringList before
            = QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        {
            JsonFilePreferences store(path);
            QCOMPARE(store.start().kind, PreferencesStart::Unreadable);
            QCOMPARE(store.start().path, path);
            QVERIFY(store.setAsidePath().isEmpty());
            QVERIFY(!store.setText("app_lang", "ta"));
            QVERIFY(!store.setInteger("count", 1));
            QCOMPARE(store.text("app_lang"), std::optional<QString>("ta"));
            QVERIFY(!store.flush());
        }
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            before);
        if (kind == "permission") {
            QFile file(path);
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QCOMPARE(JsonFilePreferences(path).text("app_lang"), std::optional<QString>("hi"));
        }
    }

    // A folder that takes no new file is found at start, not at the first save, so the app can
    // say so before the user makes readings that would be gone at the next start. A file in the
    // folder's way stops root as well.
    void unwritableFolderIsFoundAtStart_data()
    {
        QTest::addColumn<QString>("place"); // of the preferences file in the test's folder
        QTest::newRow("a file where the folder should be") << "file/preferences.json";
        QTest::newRow("a file further up") << "file/sub/preferences.json";
    }

    void unwritableFolderIsFoundAtStart()
    {
        QFETCH(QString, place);
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(place);
        JsonFilePreferences store(path);
        QCOMPARE(store.start().kind, PreferencesStart::Unwritable);
        QCOMPARE(store.start().path, path);
        QVERIFY(!store.setText("app_lang", "ta"));
        QCOMPARE(store.text("app_lang"), std::optional<QString>("ta"));
        QVERIFY(!store.flush());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { "file" });
    }

    // The file of an app that holds it but does not answer: read for this run, and left exactly
    // as it is, broken or not, with the other app's half-done saves beside it.
    void aStoreBesideAnotherAppLeavesTheFileAlone_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file yet
        QTest::addColumn<QString>("lang"); // read from it; empty: nothing
        QTest::newRow("sound") << QByteArray(R"({"app_lang": "hi"})") << "hi";
        QTest::newRow("broken") << QByteArray(R"({"app_lang": )") << QString();
        QTest::newRow("none yet") << QByteArray() << QString();
    }

    void aStoreBesideAnotherAppLeavesTheFileAlone()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, lang);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        if (!content.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QFile saving(path + kSavingInfix + "a1b2c3"); // the holder's save under way
        QVERIFY(saving.open(QIODevice::WriteOnly));
        saving.close();
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        {
            JsonFilePreferences store(path, JsonFilePreferences::ReadOnly);
            QCOMPARE(store.start().kind, PreferencesStart::InUse);
            QCOMPARE(store.text("app_lang"), lang.isEmpty() ? std::nullopt : std::optional<QString>(lang));
            QVERIFY(!store.setText("app_lang", "ta"));
            QVERIFY(!store.remove("app_lang"));
            QCOMPARE(store.text("app_lang"), std::nullopt);
            QVERIFY(!store.flush());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
        QFile file(path);
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), content);
    }

    // Integers come back only where they are ones the store can hold.
    void storedValuesOfOtherKinds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            R"({"big": 18446744073709551615, "low": -9223372036854775808, "real": 2.5, "list": [1, "a"]})");
        file.close();
        JsonFilePreferences store(path);
        QCOMPARE(store.integer("big"), std::nullopt);
        QCOMPARE(store.integer("low"), std::optional<qint64>(std::numeric_limits<qint64>::min()));
        QCOMPARE(store.integer("real"), std::nullopt);
        // The list comes back in compact form, without the space that the file had after the
        // comma.
        QCOMPARE(store.json("list"), std::optional<std::string>(R"([1,"a"])"));
        QCOMPARE(store.text("list"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
