// Every control of every screen tells assistive technology what it is and what it is called:
// the screens' accessibility trees are walked in process through Qt's accessibility interfaces.

#include "elvane_app.h"
#include "engine/elvane.h"
#include "quick_support.h"
#include "test_app.h"

#include <QAccessible>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A QML module linked in statically is registered through this reference; without it the linker
// may drop the plugin, and the QML import would then fail at run time.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

namespace {

// Roles outside this list are neither counted nor checked for a name, though walk() still goes
// down to their children. A role added here can raise the counts that are held against each
// scene's minimum.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

// Describes the controls shown below `node` that lack a name; counts every control seen.
void walk(QAccessibleInterface* node, QStringList& nameless, int& controls, int depth = 0)
{
    // A missing interface ends its branch quietly. The depth limit bounds the recursion should a
    // tree be very deep or lead back into itself: the root has depth 0, and nodes at depth 61 are
    // left out.
    if (!node || depth > 60)
        return;
    const auto state = node->state();
    // Returning here leaves out everything below an invisible node as well, so hidden parts add
    // neither to the count nor to the nameless list. Qt reports being off screen in a separate
    // flag, which is not tested.
    if (state.invisible) // scrolled out of sight still counts
        return;
    if (isControl(node->role())) {
        ++controls;
        // A name made of nothing but spaces counts as missing.
        if (node->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject* object = node->object();
            // The role is written in hexadecimal, so a Button shows as 2b. An interface need not
            // have a QObject behind it, hence the empty texts in its place.
            nameless << QStringLiteral("%1 %2 \"%3\"")
                            .arg(QString::number(node->role(), 16),
                                object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                                object ? object->objectName() : QString());
        }
    }
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), nameless, controls, depth + 1);
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> _app;
    std::unique_ptr<QQuickView> _view;

    QQuickItem* find(const QString& name) { return testing::findItem(_view->contentItem(), name); }
    void click(const QString& name)
    {
        QQuickItem* item = find(name);
        // A name that finds nothing fails with that name in the message, before a null item could
        // reach clickItem().
        QVERIFY2(item, qPrintable(name));
        testing::clickItem(_view.get(), item);
    }

    // The controls of the window as shown now; fails naming those without a name.
    void checkEveryControlIsNamed(int atLeast)
    {
        QStringList nameless;
        int controls = 0;
        walk(QAccessible::queryAccessibleInterface(_view.get()), nameless, controls);
        // The count is checked first, because a tree without controls has no nameless ones either
        // and would pass the next check.
        QVERIFY2(controls >= atLeast, qPrintable(QString("only %1 controls found").arg(controls)));
        QVERIFY2(nameless.isEmpty(), qPrintable("without a name: " + nameless.join(", ")));
    }

private slots:
    // No assistive tool is there to switch accessibility on during a test run, so it is done by
    // hand, once and before the first window opens.
    void initTestCase() { QAccessible::setActive(true); }

    void init()
    {
        // This runs before each data row, so a scene starts with a fresh app. Two stored readings
        // give the history scenes their rows, and waitFor() holds the window back until both are
        // added.
        _app = std::make_unique<TestApp>(TestAppOptions { .initialise = true });
        for (int i = 0; i < 2; ++i) {
            const auto cast = ramalCast(_app->app().data(), "Q", "General");
            QCoro::waitFor(_app->app().history()->add("ramal", Cast::ramal(*cast)));
        }
        _view = testing::openAppWindow(QSize(1280, 800));
        QVERIFY(_view->status() == QQuickView::Ready);
    }

    void cleanup()
    {
        // The window goes first, so that its items do not outlive the app they show.
        _view.reset();
        _app.reset();
    }

    void everyScreenNamesItsControls_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("atLeast"); // the scan must find the controls it is meant to check
        QTest::newRow("tarot") << "tarot" << 12;
        QTest::newRow("tarot answer") << "tarot answer" << 10;
        // The first text is the row's label, the second is the scene the test branches on; the two
        // may differ, as here.
        QTest::newRow("ramal chart") << "ramal" << 25;
        QTest::newRow("figure card") << "figure card" << 1;
        QTest::newRow("my readings") << "history" << 5;
        QTest::newRow("reading menu") << "reading menu" << 3;
        QTest::newRow("clear dialog") << "clear dialog" << 2;
        QTest::newRow("reopened reading") << "reopened" << 20;
        QTest::newRow("language menu") << "language menu" << 17;
    }

    void everyScreenNamesItsControls()
    {
        QFETCH(QString, scene);
        QFETCH(int, atLeast);
        // This takes in both tarot scenes. They call no showSection(), so they rely on the section
        // the window opens with.
        if (scene.startsWith("tarot")) {
            // QTRY_VERIFY keeps the event loop running until the item turns up or the time is
            // over, so items may appear some time after the step that brings them.
            QTRY_VERIFY(find("drawButton"));
            if (scene == "tarot answer") {
                click("drawButton");
                QTRY_VERIFY(find("revealAllButton"));
                click("revealAllButton");
                QTRY_VERIFY(find("tarotAnswer"));
            }
        } else if (scene == "ramal" || scene == "figure card") {
            _app->app().showSection(ElvaneApp::Ramal);
            QTRY_VERIFY(find("castButton"));
            click("castButton");
            QTRY_VERIFY(find("shieldCard"));
            if (scene == "figure card") {
                QQuickItem* judge = find("judgeCell");
                QVERIFY(judge);
                // The card is opened from the keyboard here; the cell needs the focus first, since
                // the key is sent to the window.
                judge->forceActiveFocus();
                QTest::keyClick(_view.get(), Qt::Key_Return);
                QTRY_VERIFY(find("figureCard"));
            }
        } else if (scene == "history" || scene == "reading menu" || scene == "clear dialog" || scene == "reopened") {
            _app->app().showSection(ElvaneApp::MyReadings);
            QTRY_VERIFY(find("readingRow0"));
            if (scene == "reading menu") {
                find("readingRow0")->forceActiveFocus();
                QTest::keyClick(_view.get(), Qt::Key_Menu);
                QTRY_VERIFY(find("menuDelete"));
            } else if (scene == "clear dialog") {
                click("clearAllButton");
                QTRY_VERIFY(find("confirmClearButton"));
            } else if (scene == "reopened") {
                click("readingRow0");
                QTRY_VERIFY(find("readingPage"));
                // The chart is awaited besides the page, so that the controls are not counted
                // before it is there.
                QTRY_VERIFY(find("shieldCard"));
            }
        } else if (scene == "language menu") {
            click("languageButton");
            QTRY_VERIFY(find("language_en"));
        }
        checkEveryControlIsNamed(atLeast);
    }
};

// A QQuickView needs a GUI application, which QTEST_MAIN creates and the guiless variant does not.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
