// Qt Quick Test cases of the app's views, run against a fresh app for the views' singletons.

#include "main.h"
#include "test_app.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

class Setup : public QObject {
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        elvane::prepareToolkit();
        _app = std::make_unique<elvane::testing::TestApp>();
    }
    void qmlEngineAvailable(QQmlEngine* engine) { elvane::prepareEngine(*engine); }
    void cleanupTestCase() { _app.reset(); }

private:
    std::unique_ptr<elvane::testing::TestApp> _app;
};

QUICK_TEST_MAIN_WITH_SETUP(reading_pieces, Setup)

#include "quick_test_main.moc"
