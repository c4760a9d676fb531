// Start-up with a broken installation: the user is told which file is wrong and the app
// ends with a non-zero code instead of crashing.

#include "engine/elvane_data.h"
#include "main.h"
#include "quick_support.h"
#include "test_app.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked statically, and this reference keeps the linker from dropping its
// plugin; without it the module's types would not be registered.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareToolkit(); }

    // Each row pairs the file's bytes with a fragment that the message must contain, so the
    // wording around the reason is free to change.
    void brokenDataFileStopsStartWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QByteArray() << "is missing";
        QTest::newRow("not json") << QByteArray("{\"tarot\": ") << "not valid JSON";
        // The brackets are never closed, so this text is invalid at any depth. The row is about
        // the nesting: 100000 levels have to end in the ordinary message, not in an exhausted
        // stack.
        QTest::newRow("nested too deep")
            << QByteArray("{\"tarot\": ") + QByteArray(100000, '[') << "not valid JSON";
        QTest::newRow("no ramal") << QByteArray("{\"tarot\": {}}") << "\"ramal\"";
        // A bare number as "rows" has to be refused. The message counts figures from one, so index
        // 0 is reported as figure 1.
        QTest::newRow("figure rows") << QByteArray(
            "{\"tarot\": {}, \"ramal\": {\"figures\": [{\"rows\": 5}]}}")
                                     << "figure 1";
        // The installed file with one fault that would leave Cast or Draw doing nothing.
        Json installed = Json::parse(
            testing::FolderAssets(ELVANE_SOURCE_DIR "/app").read("assets/data/elvane.json")->toStdString());
        Json lastFigureGone = installed;
        // A copy, taken before the erase below removes the element it comes from, because the
        // expected text still needs these rows.
        const Json lastRows = lastFigureGone["ramal"]["figures"].back()["rows"];
        lastFigureGone["ramal"]["figures"].erase(lastFigureGone["ramal"]["figures"].size() - 1);
        QTest::newRow("a row pattern without a figure")
            << QByteArray::fromStdString(lastFigureGone.dump())
            << "no figure has the rows " + QString::fromStdString(ElvaneData::rowsKey(lastRows));
        Json toneAsText = installed;
        // Index 40 is card 41 in the message, which counts from one. A digit inside a string must
        // not pass for a number.
        toneAsText["tarot"]["cards"][40]["tone"] = "1";
        QTest::newRow("a tone that is text") << QByteArray::fromStdString(toneAsText.dump()) << "card 41";
    }

    void brokenDataFileStopsStartWithAMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        // Made for every row, so that in the "missing" row only the file is absent and not its
        // folder.
        QDir().mkpath(dir.filePath("assets/data"));
        if (!content.isNull()) {
            // The file closes at the end of this block, which puts its bytes on disk before
            // appMain reads them.
            QFile file(dir.filePath("assets/data/elvane.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        testing::FolderAssets assets(dir.path());
        testing::TestApp app({ .loadData = false });
        QQuickView window;
        const int code = QCoro::waitFor(appMain(window, app.app(), assets));
        QCOMPARE(code, 2);
        // Has to come before rootObject() is used, which is null unless the view has loaded its
        // QML.
        QCOMPARE(window.status(), QQuickView::Ready);
        const QString message = window.rootObject()->property("message").toString();
        QVERIFY2(message.contains("assets/data/elvane.json") && message.contains(why), qPrintable(message));
    }

    // The page speaks the saved language, and its Close button ends the app with the start-up
    // failure's code.
    void closeEndsTheAppWithItsCode()
    {
        QTemporaryDir dir;
        auto preferences = std::make_unique<testing::MemoryPreferences>();
        // Set before the move below, after which this pointer is empty.
        preferences->setText("app_lang", "hi");
        testing::TestApp app({ .preferences = std::move(preferences), .loadData = false });
        // The installed catalogue, but no data file at all.
        QVERIFY(QDir(dir.path()).mkpath("assets"));
        QFile catalogue(dir.filePath("assets/i18n.json"));
        QVERIFY(catalogue.open(QIODevice::WriteOnly));
        catalogue.write(R"({"hi": {"Elvane cannot start": "एल्वेन शुरू नहीं हो सका", "Close": "बंद करें"}})");
        // Unlike the block in the test above, this QFile lives until the function ends, so without
        // the close its bytes could still sit in the buffer when the catalogue is read.
        catalogue.close();
        testing::FolderAssets assets(dir.path());
        QQuickView window;
        QCOMPARE(QCoro::waitFor(appMain(window, app.app(), assets)), 2);
        window.resize(640, 480);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(testing::findItem(window.contentItem(), "startupTitle"));
        QCOMPARE(testing::findItem(window.contentItem(), "startupTitle")->property("text").toString(),
            QString("एल्वेन शुरू नहीं हो सका"));
        QQuickItem* close = testing::findItem(window.contentItem(), "closeButton");
        QVERIFY(close);
        QEventLoop loop; // ended by the application's exit, as the host's loop would be
        // A zero timer fires only once loop.exec() is running. A click sent before that would find
        // no running loop for the exit to end.
        QTimer::singleShot(0, [&] { testing::clickItem(&window, close); });
        // A button that does nothing ends the loop after 10 seconds with -1, which fails the
        // comparison with 2 instead of hanging the run.
        QTimer::singleShot(10000, [&] { loop.exit(-1); });
        QCOMPARE(loop.exec(), 2);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
