// Start-up with a broken installation: the user is told which file is wrong and the app
// ends with a non-zero code instead of crashing.

#include "engine/elvane_data.h"
#include "main.h"
#include "test_app.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { prepareToolkit(); }

    void brokenDataFileStopsStartWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << QByteArray() << "is missing";
        QTest::newRow("not json") << QByteArray("{\"tarot\": ") << "not valid JSON";
        QTest::newRow("nested too deep")
            << QByteArray("{\"tarot\": ") + QByteArray(100000, '[') << "not valid JSON";
        QTest::newRow("no ramal") << QByteArray("{\"tarot\": {}}") << "\"ramal\"";
        QTest::newRow("figure rows") << QByteArray(
            "{\"tarot\": {}, \"ramal\": {\"figures\": [{\"rows\": 5}]}}")
                                     << "figure 1";
        // The installed file with one fault that would leave Cast or Draw doing nothing.
        Json installed = Json::parse(
            testing::FolderAssets(ELVANE_SOURCE_DIR "/app").read("assets/data/elvane.json")->toStdString());
        Json lastFigureGone = installed;
        const Json lastRows = lastFigureGone["ramal"]["figures"].back()["rows"];
        lastFigureGone["ramal"]["figures"].erase(lastFigureGone["ramal"]["figures"].size() - 1);
        QTest::newRow("a row pattern without a figure")
            << QByteArray::fromStdString(lastFigureGone.dump())
            << "no figure has the rows " + QString::fromStdString(ElvaneData::rowsKey(lastRows));
        Json toneAsText = installed;
        toneAsText["tarot"]["cards"][40]["tone"] = "1";
        QTest::newRow("a tone that is text") << QByteArray::fromStdString(toneAsText.dump()) << "card 41";
    }

    void brokenDataFileStopsStartWithAMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("assets/data"));
        if (!content.isNull()) {
            QFile file(dir.filePath("assets/data/elvane.json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        testing::FolderAssets assets(dir.path());
        testing::TestApp app({ .loadData = false });
        QQuickView window;
        const int code = QCoro::waitFor(appMain(window, app.app(), assets));
        QCOMPARE(code, 2);
        QCOMPARE(window.status(), QQuickView::Ready);
        const QString message = window.rootObject()->property("message").toString();
        QVERIFY2(message.contains("assets/data/elvane.json") && message.contains(why), qPrintable(message));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
