#include "elvane_app.h"
#include "quick_support.h"
#include "i18n/i18n.h"
#include "main.h"
#include "shell_state.h"
#include "utils/assets.h"
#include "utils/preferences.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;

namespace {

class CatalogAssets final : public AssetReader {
public:
    std::optional<QByteArray> read(const QString& path) const override
    {
        if (path == "assets/i18n.json")
            return QByteArray(R"({"ta": {"Elvane": "எல்வேன்", "Ramal / Prashna": "ரமல் / பிரஸ்னம்"}})");
        return ResourceAssets().read(path);
    }
};

} // namespace

class TestShell : public QObject {
    Q_OBJECT

    MemoryPreferences _preferences;
    std::unique_ptr<ElvaneApp> _app;
    std::unique_ptr<QQuickView> _view;

    // Hidden items too: the rail and the bar are looked at while hidden.
    QQuickItem* find(const char* name) { return testing::findItem(_view->contentItem(), name, false); }

    // The rail and the bar are made only once the width first calls for them.
    bool shown(const char* name)
    {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }

    void showAt(int width)
    {
        _view->resize(width, 700);
        QTRY_COMPARE(_view->rootObject()->width(), qreal(width));
    }

private slots:
    void initTestCase()
    {
        _app = testing::startApp(CatalogAssets(), &_preferences);
        QVERIFY(_app);
        _view = testing::openAppWindow(QSize(1280, 800));
        QVERIFY2(_view->status() == QQuickView::Ready, qPrintable(_view->errors().value(0).toString()));
        QVERIFY(_view->isExposed());
    }

    void cleanupTestCase()
    {
        _view.reset();
        _app.reset();
    }

    void breakpointIsNineHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<QString>("title");
        QTest::newRow("900 is wide") << 900 << true << "Elvane · Ramal / Prashna";
        QTest::newRow("899 is narrow") << 899 << false << "Elvane";
        QTest::newRow("wide window") << 1280 << true << "Elvane · Ramal / Prashna";
    }

    void breakpointIsNineHundred()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        QFETCH(QString, title);
        setLang("en");
        _app->showSection(ElvaneApp::Ramal);
        showAt(width);
        QTRY_COMPARE(shown("navigationRail"), rail);
        QCOMPARE(shown("navigationBar"), !rail);
        QCOMPARE(find("shellTitle")->property("text").toString(), title);
        QCOMPARE(ShellState::isWide(width), rail);
    }

    void sectionsStayAliveWhileHidden()
    {
        showAt(1000);
        auto* sections = find("sections");
        const auto screens = sections->childItems();
        QCOMPARE(screens.size(), 3);
        _app->showSection(ElvaneApp::Tarot);
        QTRY_VERIFY(screens[0]->isVisible());
        QVERIFY(!screens[1]->isVisible());
        _app->showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(screens[2]->isVisible());
        QCOMPARE(sections->childItems(), screens); // the same screens, not new ones
    }

    void languageChangeRetranslatesTheShellAndIsRemembered()
    {
        showAt(1000);
        _app->showSection(ElvaneApp::Ramal);
        setLang("en");
        auto* title = find("shellTitle");
        auto* button = find("languageButton");
        QCOMPARE(button->property("text").toString(), QString());
        testing::clickItem(_view.get(), button);
        QQuickItem* tamil = nullptr;
        QTRY_VERIFY((tamil = find("language_ta")) && tamil->isVisible() && tamil->height() == 48);
        testing::clickItem(_view.get(), tamil);
        QTRY_COMPARE(appLang().toText(), QString("ta"));
        QCOMPARE(find("languageShortLabel")->property("text").toString(), QString("தமி"));
        QTRY_COMPARE(title->property("text").toString(), QString("எல்வேன் · ரமல் / பிரஸ்னம்"));
        QCOMPARE(_app->section()->toInt(), int(ElvaneApp::Ramal));
        QCOMPARE(_preferences.text("app_lang"), std::optional<QString>("ta"));
        QCOMPARE(ShellState::titleFor(ElvaneApp::Ramal, false), QString("எல்வேன்"));
        setLang("en");
    }

    void pickingADestinationSetsTheSection()
    {
        showAt(600);
        _app->showSection(ElvaneApp::Tarot);
        auto* bar = find("navigationBar");
        QVERIFY(bar);
        QMetaObject::invokeMethod(bar, "picked", Q_ARG(int, 2));
        QCOMPARE(_app->section()->toInt(), int(ElvaneApp::MyReadings));
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
