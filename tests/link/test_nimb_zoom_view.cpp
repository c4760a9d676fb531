// The two zooms in the app's window: the page zoom by keys, which lays the app out smaller and
// draws it larger so that everything stays in the window, and the magnifier by Ctrl + wheel on
// top of it, with its pill.

#include "nimb_test_support.h"

#include "elvane_app.h"
#include "i18n/i18n.h"
#include "link/nimb_places.h"
#include "link/nimb_zoom.h"
#include "quick_support.h"
#include "test_app.h"
#include "utils/preferences.h"

#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

namespace {

const std::string kPath = "/api/v1/apps/placements";

std::string feed(const std::string& items)
{
    return R"({"ok":true,"items":)" + items + "}";
}

} // namespace

class TestNimbZoomView : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalFamily> _family;
    std::unique_ptr<TestApp> _app;
    std::unique_ptr<QQuickView> _view;

    QQuickItem* find(const QString& name) { return testing::findItem(_view->contentItem(), name); }
    QRectF sceneRect(QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    QRectF window() const { return QRectF(QPointF(0, 0), QSizeF(_view->size())); }
    // -1 when there is no page zoom at all, so that a check fails instead of the test crashing.
    qreal pageScale()
    {
        QQuickItem* zoomed = find("nimb-page-zoom");
        return zoomed ? zoomed->scale() : -1;
    }
    qreal magnification() { return find("nimb-zoom")->property("zoomScale").toReal(); }

    // The app's window on a local family server whose placements feed is `items`.
    void open(QSize size, const std::string& items = "[]", std::unique_ptr<PreferencesStore> store = {})
    {
        _view.reset();
        _app.reset();
        _family = std::make_unique<LocalFamily>();
        QVERIFY(_family->started);
        _family->server->setAnswer(kPath, answerWith(feed(items)));
        _app = std::make_unique<TestApp>(TestAppOptions {
            .preferences = std::move(store), .initialise = true, .familyApi = _family->makeApi() });
        _view = openAppWindow(size);
        QVERIFY2(_view->status() == QQuickView::Ready, qPrintable(_view->errors().value(0).toString()));
        QVERIFY(finished(nimbPlaces().started()));
    }

    void press(Qt::Key key, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(_view.get(), key, Qt::ControlModifier);
    }

    void wheel(QPointF at, int degreesTimesEight)
    {
        QWheelEvent event(at, _view->mapToGlobal(at), QPoint(), QPoint(0, degreesTimesEight), Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(_view.get(), &event);
    }

    // Drawn over the whole window, give or take the layouts' rounding to whole pixels.
    bool fills(QQuickItem* item)
    {
        const QRectF rect = sceneRect(item);
        const qreal slack = pageScale() / 2;
        const bool filled = qAbs(rect.left()) <= slack && qAbs(rect.top()) <= slack
            && qAbs(rect.right() - window().right()) <= slack
            && qAbs(rect.bottom() - window().bottom()) <= slack;
        if (!filled)
            qWarning() << item->objectName() << rect << "does not fill" << window();
        return filled;
    }

    bool inside(QQuickItem* item)
    {
        const QRectF rect = sceneRect(item);
        const qreal slack = pageScale() / 2;
        const QRectF shown = window().adjusted(-slack, -slack, slack, slack);
        if (shown.contains(rect))
            return true;
        qWarning() << item->objectName() << rect << "is not inside" << window();
        return false;
    }

private slots:
    void pageZoomKeepsTheShellInTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("presses");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QString>("navigation");
        for (const QSize size : { QSize(1280, 720), QSize(600, 900) }) {
            const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            // 1280 / 1.1 is still wide enough for the rail, 1280 / 1.5 is not any more.
            const bool wide = size.width() == 1280;
            QTest::addRow("%s, one step", qPrintable(name))
                << size << 1 << 1.1 << (wide ? "navigationRail" : "navigationBar");
            QTest::addRow("%s, 150 %%", qPrintable(name)) << size << 3 << 1.5 << "navigationBar";
            QTest::addRow("%s, past the largest step", qPrintable(name))
                << size << 9 << 2.0 << "navigationBar";
        }
    }

    void pageZoomKeepsTheShellInTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(int, presses);
        QFETCH(qreal, scale);
        QFETCH(QString, navigation);
        open(size);
        press(Qt::Key_Equal, presses);
        QCOMPARE(pageScale(), scale);
        // The app is laid out at the window's size divided by the scale (the layouts round it to
        // whole pixels) and fills the window.
        QQuickItem* pages = find("pages");
        QVERIFY2(
            qAbs(pages->width() - size.width() / scale) <= 0.5, qPrintable(QString::number(pages->width())));
        QVERIFY2(qAbs(pages->height() - size.height() / scale) <= 0.5,
            qPrintable(QString::number(pages->height())));
        QVERIFY(fills(pages));
        QTRY_VERIFY(find(navigation));
        QVERIFY(inside(find("titleBar")));
        QVERIFY(inside(find(navigation)));
        QVERIFY(sceneRect(find("titleBar")).width() > size.width() - 1);
        QCOMPARE(magnification(), 1.0);
        QVERIFY(!find("nimb-zoom-reset")); // the pill is the magnifier's alone

        // Still in reach: the last destination answers a click.
        click(find("destination2"));
        QCOMPARE(_app->app().section(), ElvaneApp::MyReadings);

        press(Qt::Key_0);
        QCOMPARE(pageScale(), 1.0);
        QCOMPARE(pages->width(), qreal(size.width()));
    }

    void keysStepBothWaysWhateverHasTheFocus()
    {
        open(QSize(1280, 720));
        QQuickItem* field = find("questionField");
        QVERIFY(field);
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        for (const char c : std::string("Rain?"))
            QTest::keyClick(_view.get(), c);
        press(Qt::Key_Equal);
        QCOMPARE(pageScale(), 1.1);
        press(Qt::Key_Plus);
        QCOMPARE(pageScale(), 1.25);
        press(Qt::Key_Minus);
        QCOMPARE(pageScale(), 1.1);
        press(Qt::Key_Minus, 3);
        QCOMPARE(pageScale(), 1.0);
        // The number pad's keys too.
        QTest::keyClick(_view.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(pageScale(), 1.1);
        QTest::keyClick(_view.get(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
        QTest::keyClick(_view.get(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(pageScale(), 1.1);
        press(Qt::Key_0);
        QCOMPARE(pageScale(), 1.0);
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Rain?")); // none of the keys was typed
    }

    void theScaleSurvivesARestart()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("preferences.json");
        open(QSize(600, 900), "[]", std::make_unique<JsonFilePreferences>(path));
        press(Qt::Key_Equal, 3);
        QCOMPARE(pageScale(), 1.5);
        _view.reset();
        _app.reset(); // finishes its saves

        open(QSize(600, 900), "[]", std::make_unique<JsonFilePreferences>(path));
        QCOMPARE(pageScale(), 1.5);
        QVERIFY(qAbs(find("pages")->width() - 400) < 0.01);
        QTRY_VERIFY(find("navigationBar"));
        QVERIFY(inside(find("navigationBar")));
    }

    void theMagnifierWorksOnTopOfThePageZoom()
    {
        open(QSize(1280, 720));
        press(Qt::Key_Equal, 3);
        QCOMPARE(pageScale(), 1.5);
        const QPointF at(700, 400);
        const QPointF before = find("pages")->mapFromScene(at);
        wheel(at, 480);
        QVERIFY(qAbs(magnification() - 2.0) < 1e-3);
        // The page point under the pointer stays under it, and the pages are three times as large.
        const QPointF after = find("pages")->mapFromScene(at);
        QVERIFY(qAbs(after.x() - before.x()) < 0.5 && qAbs(after.y() - before.y()) < 0.5);
        QVERIFY(qAbs(sceneRect(find("pages")).width() - 2 * 1280) < 1.5);

        QTRY_VERIFY(find("nimb-zoom-reset"));
        QCOMPARE(find("nimb-zoom-reset")->property("text").toString(), QStringLiteral("200%  →  100%"));
        // The pill keeps to the window's top right corner, grown with the page zoom.
        const QRectF pill = sceneRect(find("nimb-zoom-reset"));
        QVERIFY(qAbs(pill.right() - (1280 - 10 * 1.5)) < 1);
        QVERIFY(qAbs(pill.top() - 6 * 1.5) < 0.5);

        // The pill takes back only the magnification.
        click(find("nimb-zoom-reset"));
        QCOMPARE(magnification(), 1.0);
        QVERIFY(!find("nimb-zoom-reset"));
        QCOMPARE(pageScale(), 1.5);

        // Ctrl+0 goes back to the actual size, both zooms at once.
        wheel(at, 480);
        QVERIFY(magnification() > 1.5);
        press(Qt::Key_0);
        QCOMPARE(magnification(), 1.0);
        QCOMPARE(pageScale(), 1.0);
        QVERIFY(fills(find("pages")));
    }

    void stripsGrowWithThePageZoomOnly()
    {
        open(QSize(1280, 720), R"([{"id":"t","pos":"top","title":"Welcome"}])");
        QTRY_VERIFY(find("nimb-places-top"));
        const QRectF strip = sceneRect(find("nimb-places-top"));
        press(Qt::Key_Equal, 5);
        QCOMPARE(pageScale(), 2.0);
        // The strip is drawn twice as tall across the whole width, and the pages start below it.
        QTRY_VERIFY(qAbs(sceneRect(find("nimb-places-top")).height() - 2 * strip.height()) < 0.5);
        QCOMPARE(sceneRect(find("nimb-places-top")).width(), 1280.0);
        QVERIFY(qAbs(sceneRect(find("pages")).top() - 2 * strip.height()) < 0.5);
        QVERIFY(inside(find("titleBar")));
        // The magnifier leaves it as it is.
        const QRectF zoomed = sceneRect(find("nimb-places-top"));
        wheel(QPointF(640, 500), 480);
        QVERIFY(magnification() > 1.5);
        QCOMPARE(sceneRect(find("nimb-places-top")), zoomed);

        // The pop-up keeps its size (520 wide) in the middle of the window, like every pop-up of
        // the window; the keys do nothing beneath it.
        press(Qt::Key_0);
        press(Qt::Key_Equal, 3);
        QCOMPARE(pageScale(), 1.5);
        _family->server->setAnswer(kPath,
            answerWith(feed(
                R"([{"id":"t","pos":"top","title":"Welcome"},{"id":"p","pos":"popup","title":"Hello"}])")));
        QCOMPARE(finish(nimbPlaces().refresh("en")), std::optional(true));
        QTRY_VERIFY(find("nimb-places-popup"));
        QTRY_COMPARE(sceneRect(find("nimb-places-popup")).width(), 520.0);
        QVERIFY(inside(find("nimb-places-popup")));
        const QRectF card = sceneRect(find("nimb-places-popup"));
        QVERIFY(qAbs(card.center().x() - 640) < 1 && qAbs(card.center().y() - 360) < 1);
        press(Qt::Key_Equal);
        press(Qt::Key_Minus);
        press(Qt::Key_0);
        wheel(QPointF(100, 100), 480);
        QCOMPARE(pageScale(), 1.5);
        QCOMPARE(magnification(), 1.0);
    }

    void theLanguageMenuOpensInsideTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("600x900") << QSize(600, 900);
    }

    // The title bar's last button, at the window's right edge, at the largest page zoom.
    void theLanguageMenuOpensInsideTheWindow()
    {
        QFETCH(QSize, size);
        open(size);
        press(Qt::Key_Equal, 5);
        QCOMPARE(pageScale(), 2.0);
        QVERIFY(inside(find("languageButton")));
        click(find("languageButton"));
        // Its items are whole in the window; the menu runs no animation on the offscreen platform.
        QTRY_VERIFY(find("language_en") && find("language_ta"));
        QVERIFY(inside(find("language_en")));
        QVERIFY(inside(find("language_ta")));
        click(find("language_ta"));
        QTRY_COMPARE(_app->app().language().lang(), QStringLiteral("ta"));
    }

    void cleanup()
    {
        _view.reset();
        _app.reset();
        _family.reset();
    }

private:
    void click(QQuickItem* item)
    {
        QVERIFY(item);
        testing::clickItem(_view.get(), item);
    }
};

QTEST_MAIN(TestNimbZoomView)
#include "test_nimb_zoom_view.moc"
