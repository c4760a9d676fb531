/*
 * Drives the shell in a real QQuickView and compares what its items show with the state held by
 * the app object. Each test gets a fresh TestApp and window from init(), and cleanup() tears them
 * down again. The tests change the width, the section or the language, then look items up by name
 * and read their properties. Since QML catches up through the event loop, the first check after a
 * change usually retries, and the ones after it compare at once.
 */
#include "elvane_app.h"
#include "i18n/i18n.h"
#include "quick_support.h"
#include "shell_state.h"
#include "test_app.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be named in the executable, or its types are not
// registered when the view loads.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

class TestShell : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> _app;
    // Declared after _app, so it is also destroyed first when the members go, the same order as in
    // cleanup().
    std::unique_ptr<QQuickView> _view;

    // Hidden items too: the rail and the bar are looked at while hidden.
    QQuickItem* find(const char* name) { return testing::findItem(_view->contentItem(), name, false); }

    // The rail and the bar are made only once the width first calls for them.
    bool shown(const char* name)
    {
        // A missing item counts as not shown, so a bar that was never made and one that is hidden
        // give the same answer.
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }

    void showAt(int width)
    {
        // The root object follows the view's size, and the wait keeps later checks from reading
        // the old layout.
        _view->resize(width, 700);
        QTRY_COMPARE(_view->rootObject()->width(), qreal(width));
    }

private slots:
    void init()
    {
        _app = std::make_unique<TestApp>(TestAppOptions {
            .catalogue = QByteArray(R"({"ta": {"Elvane": "எல்வேன்", "Ramal / Prashna": "ரமல் / பிரஸ்னம்"}})"),
            .initialise = true });
        _view = testing::openAppWindow(QSize(1280, 800));
        QVERIFY2(_view->status() == QQuickView::Ready, qPrintable(_view->errors().value(0).toString()));
        QVERIFY(_view->isExposed());
    }

    void cleanup()
    {
        _view.reset();
        _app.reset();
    }

    void breakpointIsNineHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rail");
        QTest::addColumn<QString>("title");
        // 900 is the first wide width and 899 the last narrow one; only the wide title names the
        // section.
        QTest::newRow("900 is wide") << 900 << true << "Elvane · Ramal / Prashna";
        QTest::newRow("899 is narrow") << 899 << false << "Elvane";
        QTest::newRow("wide window") << 1280 << true << "Elvane · Ramal / Prashna";
    }

    void breakpointIsNineHundred()
    {
        QFETCH(int, width);
        QFETCH(bool, rail);
        QFETCH(QString, title);
        _app->app().showSection(ElvaneApp::Ramal);
        showAt(width);
        QTRY_COMPARE(shown("navigationRail"), rail);
        // Not retried: once the rail has switched, the bar must already have switched too.
        QCOMPARE(shown("navigationBar"), !rail);
        QCOMPARE(find("shellTitle")->property("text").toString(), title);
        QCOMPARE(ShellState::isWide(width), rail);
    }

    void sectionsStayAliveWhileHidden()
    {
        showAt(1000);
        auto* sections = find("sections");
        // Taken before any switch, in the order the checks rely on: index 0 is Tarot and 2 is
        // MyReadings.
        const auto screens = sections->childItems();
        QCOMPARE(screens.size(), 3);
        _app->app().showSection(ElvaneApp::Tarot);
        QTRY_VERIFY(screens[0]->isVisible());
        QVERIFY(!screens[1]->isVisible());
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(screens[2]->isVisible());
        QCOMPARE(sections->childItems(), screens); // the same screens, not new ones
    }

    void languageChangeRetranslatesTheShellAndIsRemembered()
    {
        showAt(1000);
        _app->app().showSection(ElvaneApp::Ramal);
        auto* title = find("shellTitle");
        auto* button = find("languageButton");
        QCOMPARE(button->property("text").toString(), QString());
        testing::clickItem(_view.get(), button);
        QQuickItem* tamil = nullptr;
        // Looked up again on each try, as the entry may not exist right after the click; the
        // height check waits until it is laid out, so the next click lands on it.
        QTRY_VERIFY((tamil = find("language_ta")) && tamil->isVisible() && tamil->height() == 48);
        testing::clickItem(_view.get(), tamil);
        QTRY_COMPARE(appLang().toText(), QString("ta"));
        QCOMPARE(find("languageShortLabel")->property("text").toString(), QString("தமி"));
        // The title joins two catalogue entries from init(), each translated on its own, around
        // the dot.
        QTRY_COMPARE(title->property("text").toString(), QString("எல்வேன் · ரமல் / பிரஸ்னம்"));
        QCOMPARE(_app->app().section(), ElvaneApp::Ramal);
        QCOMPARE(_app->memory()->text("app_lang"), std::optional<QString>("ta"));
        QCOMPARE(ShellState::titleFor(ElvaneApp::Ramal, false), QString("எல்வேன்"));
    }

    void pickingADestinationSetsTheSection()
    {
        showAt(600);
        _app->app().showSection(ElvaneApp::Tarot);
        auto* bar = find("navigationBar");
        QVERIFY(bar);
        // Index 2 has to arrive as MyReadings; starting from Tarot makes the change visible.
        QMetaObject::invokeMethod(bar, "picked", Q_ARG(int, 2));
        QCOMPARE(_app->app().section(), ElvaneApp::MyReadings);
    }
};

QTEST_MAIN(TestShell)
#include "test_shell.moc"
