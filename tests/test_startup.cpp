// Start-up with a broken installation: the user is told which file is wrong and the app
// ends with a non-zero code instead of crashing.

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
        QTest::newRow("nested too deep") << QByteArray("{\"tarot\": ") + QByteArray(100000, '[') << "not valid JSON";
        QTest::newRow("no ramal") << QByteArray("{\"tarot\": {}}") << "\"ramal\"";
        QTest::newRow("figure rows") << QByteArray(
            "{\"tarot\": {}, \"ramal\": {\"figures\": [{\"rows\": 5}]}}")
                                     << "figure 1";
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
