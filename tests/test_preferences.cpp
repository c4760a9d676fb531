#include "utils/preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace elvane;

class TestPreferences : public QObject {
    Q_OBJECT

private slots:
    void keepsTextsAndIntegersAcrossRestarts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("nested/folder/preferences.json");
        {
            JsonFilePreferences store(path);
            QVERIFY(store.setText("app_lang", "ta"));
            QVERIFY(store.setInteger("count", 9007199254740993LL));
            QVERIFY(store.setText("gone", "x"));
            QVERIFY(store.setText(
                "tricky \"key\"", QString::fromUtf8("a \"quoted\" \\ back\nslash\t\x01 हिंदी 🔮")));
            QVERIFY(store.remove("gone"));
        }
        JsonFilePreferences reopened(path);
        QCOMPARE(reopened.text("app_lang"), std::optional<QString>("ta"));
        QCOMPARE(reopened.integer("count"), std::optional<qint64>(9007199254740993LL));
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
        QTest::newRow("invalid utf-8") << QByteArray("{\"app_lang\": \"\xff\xfe\"}");
        QTest::newRow("nested 100,000 deep") << QByteArray("{\"x\":") + QByteArray(100000, '[');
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
        QVERIFY(!store.setAsidePath().isEmpty());
        QFile aside(store.setAsidePath());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), content);

        QVERIFY(store.setText("app_lang", "bn"));
        QCOMPARE(JsonFilePreferences(path).text("app_lang"), std::optional<QString>("bn"));
    }

    // A process killed at any moment while it saves leaves a file that reads whole: the previous
    // content or the new one, never half of one.
    void killedWhileSavingLeavesAWholeFile_data()
    {
        QTest::addColumn<int>("killAfterMs");
        for (int ms : { 5, 20, 60, 150 })
            QTest::newRow(qPrintable(QString("after %1 ms").arg(ms))) << ms;
    }

    void killedWhileSavingLeavesAWholeFile()
    {
        QFETCH(int, killAfterMs);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        QVERIFY(JsonFilePreferences(path).setText("elvane.history", "first"));

        // The child saves large values over and over until it is killed mid-way.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            JsonFilePreferences store(path);
            const std::string big(4 << 20, 'x');
            for (int i = 0;; ++i)
                store.setUtf8Text("elvane.history", std::to_string(i % 10) + big);
        }
        QThread::msleep(killAfterMs);
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));

        JsonFilePreferences after(path);
        QVERIFY2(after.setAsidePath().isEmpty(), "the file was left broken");
        const QString saved = after.text("elvane.history").value_or("<missing>");
        QVERIFY2(saved == "first" || (saved.size() == (4 << 20) + 1 && saved.count('x') == 4 << 20),
            qPrintable(saved.left(40)));
    }

    void environmentChoosesTheFile()
    {
        qputenv("ELVANE_PREFERENCES", "/tmp/elvane-profile-b/preferences.json");
        QCOMPARE(JsonFilePreferences::defaultPath(), QString("/tmp/elvane-profile-b/preferences.json"));
        qunsetenv("ELVANE_PREFERENCES");
        QVERIFY(JsonFilePreferences::defaultPath().endsWith("/preferences.json"));
    }

    void failedWriteKeepsTheChangeForThisRun()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath("blocked");
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        JsonFilePreferences store(blocked + "/preferences.json");
        QVERIFY(!store.setText("app_lang", "hi"));
        QCOMPARE(store.text("app_lang"), std::optional<QString>("hi"));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "test_preferences.moc"
