// What the app says once at start about saved values it found broken or could not read: losing
// readings silently would look like success.

#include "store/history.h"
#include "test_app.h"
#include "utils/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// The notices of a start on `preferences`, once the event loop has run.
QStringList noticesOf(std::unique_ptr<PreferencesStore> preferences)
{
    // The app takes over the store, so a caller that needs something from it must read it before
    // the call.
    TestApp app({ .preferences = std::move(preferences), .loadData = false, .initialise = true });
    Messages& messages = app->messages();
    QStringList shown;
    QCoreApplication::sendPostedEvents(); // the notices wait for the window, which is up by now
    // Dismissing a notice lets the next one come up, so the loop collects them in order and ends
    // when none is showing.
    while (messages.showing()) {
        // A notice that would vanish by itself adds an extra entry, so even a single one makes the
        // list two long and fails the callers' size check.
        if (!messages.persistent())
            shown << QStringLiteral("(goes by itself)");
        shown << messages.text();
        messages.dismiss();
    }
    return shown;
}

} // namespace

class TestStartNotices : public QObject {
    Q_OBJECT

private slots:
    void oneNoticeSaysWhereTheCopyIs_data()
    {
        QTest::addColumn<int>("start"); // PreferencesStart::Kind
        QTest::addColumn<QString>("history"); // the stored "elvane.history", when there is one
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected"); // empty: no notice at all
        const QString path = "/home/asha/.local/share/TALVEN/Elvane/preferences.json";
        const QString copy = path + ".broken-20260101-000000";
        QTest::newRow("sound") << int(PreferencesStart::Sound) << QString() << "en" << QString();
        QTest::newRow("sound readings") << int(PreferencesStart::Sound) << "[]"
                                        << "en" << QString();
        QTest::newRow("file set aside") << int(PreferencesStart::SetAside) << QString() << "en"
                                        << "Your saved readings and settings could not be read. The damaged "
                                           "file was kept as "
                + copy + ".";
        QTest::newRow("file set aside, in Hindi")
            << int(PreferencesStart::SetAside) << QString() << "hi"
            << "आपके सहेजे गए फलादेशों और सेटिंग को पढ़ा नहीं जा सका। खराब फ़ाइल को " + copy + " के रूप में रख लिया गया है।";
        QTest::newRow("file unreadable") << int(PreferencesStart::Unreadable) << QString() << "en"
                                         << "Your saved readings and settings in " + path
                + " cannot be read. Nothing will be saved until the app is started again, so that file "
                  "is not overwritten.";
        QTest::newRow("folder unwritable")
            << int(PreferencesStart::Unwritable) << QString() << "en"
            << "Readings of this session cannot be kept: nothing can be saved in "
               "the folder of "
                + path + ". They will be gone when the app is closed.";
        QTest::newRow("folder unwritable, in Tamil") << int(PreferencesStart::Unwritable) << QString() << "ta"
                                                     << "இந்த அமர்வின் பலன்களை வைத்திருக்க முடியாது: " + path
                + " இன் கோப்புறையில் எதையும் சேமிக்க முடியவில்லை. செயலியை மூடியதும் அவை மறைந்துவிடும்.";
        QTest::newRow("file read-only") << int(PreferencesStart::ReadOnlyFile) << QString() << "en"
                                        << "Your saved readings and settings in " + path
                + " are read-only. Nothing will be saved this session, so that file stays as you left it.";
        QTest::newRow("file held by a window that does not answer")
            << int(PreferencesStart::InUse) << QString() << "en"
            << "Another Elvane window uses " + path
                + " but does not answer. Readings of this session will not be kept, so that its readings are "
                  "not overwritten.";
        QTest::newRow("readings kept aside") << int(PreferencesStart::Sound) << "[{\"kind\":"
                                             << "en"
                                             << "Some saved readings could not be read. A copy of them was "
                                                "kept in "
                + path + " under \"" + History::kBackupKeyPrefix;
    }

    void oneNoticeSaysWhereTheCopyIs()
    {
        QFETCH(int, start);
        QFETCH(QString, history);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        auto preferences = std::make_unique<MemoryPreferences>();
        // The table carries the kind as a plain int, so it is turned back into the enum here.
        preferences->startedAs.kind = PreferencesStart::Kind(start);
        // Must stay equal to the path in the data function, since the expected texts are built
        // from that one; the same goes for the copy's suffix below.
        preferences->startedAs.path = "/home/asha/.local/share/TALVEN/Elvane/preferences.json";
        preferences->startedAs.copy = preferences->startedAs.path + ".broken-20260101-000000";
        // Saved before the app starts, so that the notice already comes out in this language.
        preferences->setText("app_lang", lang);
        // Tests for null and not for empty, matching the rows that pass QString() to leave the key
        // unset.
        if (!history.isNull())
            preferences->setText(History::kKey, history);

        const QStringList notices = noticesOf(std::move(preferences));
        if (expected.isEmpty()) {
            QCOMPARE(notices, QStringList());
            return;
        }
        QCOMPARE(notices.size(), 1); // one notice, which stays until it is answered
        // Compares only the beginning, as the row for readings kept aside knows just the prefix of
        // the backup key.
        QVERIFY2(notices.front().startsWith(expected), qPrintable(notices.front()));
    }

    // The whole way from a broken file on disk to the notice.
    void brokenFileOnDiskIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 100,000 arrays are opened and none is closed, so the file is 100,005 bytes of invalid
        // JSON.
        file.write("{\"x\":" + QByteArray(100000, '['));
        // Closing flushes the buffered bytes, so the store below reads the whole damaged file.
        file.close();
        auto preferences = std::make_unique<JsonFilePreferences>(path);
        // Read before the store is moved away. The copy exists as soon as the constructor returns,
        // before any app is started.
        const QString copy = preferences->setAsidePath();
        QVERIFY(QFile::exists(copy));
        const QStringList notices = noticesOf(std::move(preferences));
        QCOMPARE(notices.size(), 1);
        // The notice must end with the very path the store reported, followed by a full stop.
        QVERIFY2(notices.front().endsWith(copy + "."), qPrintable(notices.front()));
    }

    // From a folder that takes no file (a file in its way, which stops root as well) to the
    // notice: the readings the user is about to make would be lost without a word.
    void unwritableFolderOnDiskIsTold()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath("file/preferences.json");
        const QStringList notices = noticesOf(std::make_unique<JsonFilePreferences>(path));
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.front().startsWith("Readings of this session cannot be kept")
                && notices.front().contains(path),
            qPrintable(notices.front()));
    }

    // A save that fails while the app runs is told once, not at every change, and told again
    // only after saving has worked in between.
    void aFailingSaveIsToldOnce()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("profile");
        QVERIFY(QDir().mkpath(folder));
        TestApp app({ .preferences = std::make_unique<JsonFilePreferences>(folder + "/preferences.json"),
            .loadData = false,
            .initialise = true });
        Messages& messages = app->messages();
        PreferencesStore& store = app->preferences();
        QStringList shown;
        QObject::connect(&messages, &Messages::currentChanged, &messages, [&] {
            if (messages.showing())
                shown << messages.text();
        });
        const auto change = [&](const char* value) {
            store.setText("elvane.history", value);
            store.flush();
            QCoreApplication::sendPostedEvents(); // what the saving thread heard, told here
        };
        const QString notice = ElvaneApp::saveFailedNotice();

        QVERIFY(QDir(folder).removeRecursively());
        QFile blocker(folder); // a file where the folder was: nothing can be saved
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        change("first");
        change("second");
        QCOMPARE(shown, QStringList { notice });
        QCOMPARE(store.text("elvane.history"), std::optional<QString>("second"));

        messages.dismiss();
        QVERIFY(QFile::remove(folder) && QDir().mkpath(folder));
        change("third");
        QVERIFY(QFile::exists(folder + "/preferences.json"));
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        change("fourth");
        QCOMPARE(shown, QStringList({ notice, notice }));
        QVERIFY(QFile::remove(folder)); // the app's last save at exit finds a folder again
    }
};

// No GUI application is needed, because the notices are read from the Messages object and no
// window is opened.
QTEST_GUILESS_MAIN(TestStartNotices)
#include "test_start_notices.moc"
