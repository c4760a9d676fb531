// The placements and the zoom in the app's window: strips around the pages, the pop-up over them
// that lets nothing through, items as the user sees them, and magnifying by wheel and pill.

#include "nimb_test_support.h"

#include "elvane_app.h"
#include "link/nimb_places.h"
#include "quick_support.h"

#include <QAccessible>
#include <QImage>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>

#include "test_app.h"

// Runs the app's real window against a local server and checks what a user would see, press and
// hear announced. Each test builds three shared pieces in order: the server with its feed, the
// app, then the window. It waits for the first refresh, finds items by object name, and compares
// their geometry, focus and text, or what was stored, opened or requested. The feed has to be set
// before the app starts, because the first refresh reads it. Cleanup takes the pieces down in
// reverse, so no test inherits anything from another.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

namespace {

const std::string kPath = "/api/v1/apps/placements";
// The geometry checks count on this size: 30% of 720 is a strip of 216, and the fixed pointer
// positions below lie inside it.
const QSize kWindow(1280, 720);

// `items` is a JSON array already written as text and is pasted in as it stands, so feed("[]")
// gives {"ok":true,"items":[]}. Bad JSON is not noticed here.
std::string feed(const std::string& items)
{
    return R"({"ok":true,"items":)" + items + "}";
}

// Items as the user sees them, written with ' for " (moc takes the "//" of an address in a raw
// string for the start of a comment).
std::string drawnItems()
{
    // Each entry carries an edge that itemsAsTheyAreDrawn checks: an address with spaces around
    // it, a countdown still running, one already over, a video that cannot be pressed, and buttons
    // of which only one may be drawn.
    std::string items
        = "["
          "{'id':'n','pos':'top','title':'Festival','label':'Learn more','url':' https://talven.app/fest '},"
          "{'id':'c','pos':'top','type':'countdown','title':'Diwali','until':'2026-12-25T12:05','after':'"
          "Today!'},"
          "{'id':'d','pos':'top','type':'countdown','until':'2026-12-24T11:00','after':'Today!'},"
          "{'id':'v','pos':'bottom','type':'video','url':''},"
          "{'id':'b','pos':'bottom','type':'buttons','items':["
          "{'label':'Join','kind':'ghost','url':'javascript:alert(1)'},{'label':'','url':'https://talven.app/"
          "'}]}"
          "]";
    // Every single quote is turned, those inside texts too, so an apostrophe in a title here would
    // end its string early and break the JSON.
    std::replace(items.begin(), items.end(), '\'', '"');
    return items;
}

// Every item below `item` in the visual tree.
void collect(QQuickItem* item, QList<QQuickItem*>& found)
{
    // A parent is listed before its children, and hidden items are listed too. Callers that take
    // the first match or want visible items only depend on that.
    for (auto* child : item->childItems()) {
        found << child;
        collect(child, found);
    }
}

QList<QQuickItem*> descendants(QQuickItem* item)
{
    QList<QQuickItem*> found;
    collect(item, found);
    return found;
}

} // namespace

// The members are declared in the order they are built, so they would also be destroyed window
// first and server last, just as cleanup() does it.
class TestNimbPlacesView : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalFamily> _family;
    std::unique_ptr<TestApp> _app;
    std::unique_ptr<QQuickView> _view;

    // Gives null when nothing matches, which the many !find(...) checks rely on. The test for
    // broken pictures calls testing::findItem itself, with false, to reach an item that is hidden.
    QQuickItem* find(const QString& name) { return testing::findItem(_view->contentItem(), name); }
    // For names that several items share, such as the buttons of one row. isVisible() is also
    // false when a parent is hidden, so an item in a hidden branch is left out.
    QList<QQuickItem*> findAll(const QString& name)
    {
        QList<QQuickItem*> found;
        for (auto* item : descendants(_view->contentItem())) {
            if (item->objectName() == name && item->isVisible())
                found << item;
        }
        return found;
    }
    // The mapping includes the scale of every parent, so a magnified item reports its size on
    // screen: the title bar, 1280 wide, measures 2560 at a zoom of 2.
    QRectF sceneRect(QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // The window has two separate zooms. This one is changed by Ctrl and the wheel and undone by
    // the pill; pageScale() reads the one that Ctrl with = and Ctrl with 0 change.
    qreal zoomScale() { return find("nimb-zoom")->property("zoomScale").toReal(); }
    // -1 when there is no page zoom at all, so that a check fails instead of the test crashing.
    qreal pageScale()
    {
        QQuickItem* zoomed = find("nimb-page-zoom");
        return zoomed ? zoomed->scale() : -1;
    }
    int section() { return int(_app->app().section()); }

    // The app's window on a local family server whose feed is `items`, after its first refresh.
    void open(const std::string& items, std::optional<qint64> clockMs = {})
    {
        _family = std::make_unique<LocalFamily>();
        QVERIFY(_family->started);
        // Set before the app exists, so that its first refresh already gets these items.
        _family->server->setAnswer(kPath, answerWith(feed(items)));
        _app = std::make_unique<TestApp>(
            TestAppOptions { .initialise = true, .familyApi = _family->makeApi(), .clockMs = clockMs });
        _view = openAppWindow(kWindow);
        QVERIFY2(_view->status() == QQuickView::Ready, qPrintable(_view->errors().value(0).toString()));
        // From here the feed has come in, but its items may not be drawn yet. That is why tests
        // look for the first item with QTRY_VERIFY and can use plain checks after it.
        QVERIFY(finished(nimbPlaces().started()));
    }

    // Shows `items` at once, as a refresh that has just come in.
    void arrive(const std::string& items)
    {
        // The answer is swapped before the refresh asks for it; the other way round the refresh
        // would bring back the old items.
        _family->server->setAnswer(kPath, answerWith(feed(items)));
        QCOMPARE(finish(nimbPlaces().refresh("en")), std::optional(true));
    }

    void click(QQuickItem* item)
    {
        // Makes a missing item a failed check instead of a crash, so callers can pass the result
        // of find() directly.
        QVERIFY(item);
        testing::clickItem(_view.get(), item);
    }

    void clickAt(QPointF point) { QTest::mouseClick(_view.get(), Qt::LeftButton, {}, point.toPoint()); }

    // Qt counts wheel turns in eighths of a degree, so 120 is a common notch of 15 degrees. With
    // Ctrl held the zoom is multiplied by 2^(delta/480): 240 gives about 1.414, 480 gives 2 and
    // -480 halves it.
    void wheel(QPointF at, int degreesTimesEight, Qt::KeyboardModifiers modifiers)
    {
        QWheelEvent event(at, _view->mapToGlobal(at), QPoint(), QPoint(0, degreesTimesEight), Qt::NoButton,
            modifiers, Qt::NoScrollPhase, false);
        // sendEvent() returns only after the event has been handled, so tests can compare the zoom
        // on the next line without waiting.
        QGuiApplication::sendEvent(_view.get(), &event);
    }

    // Where the second destination of the side rail (Ramal / Prashna) is, left of any pop-up.
    QPointF ramalInTheRail()
    {
        // Measured from the title bar, so the point moves along when a strip pushes the page down.
        // The offsets have to match the rail's layout. If they did not, the tap under the pop-up
        // would prove nothing, which is why that test later taps the same point and expects Ramal.
        QQuickItem* titleBar = find("titleBar");
        return titleBar->mapToScene(QPointF(48, titleBar->height() + 12 + 64 + 8 + 32));
    }

private slots:
    // Qt Test calls this after every test and every data row, failed ones included. The window
    // goes first because its items use the app, and the server last because the app talks to it.
    void cleanup()
    {
        _view.reset();
        _app.reset();
        _family.reset();
    }

    void aTopStripOnlyTakesThePagesTop()
    {
        open(R"([{"id":"t","pos":"top","title":"Welcome","text":"Ask one clear question."}])");
        QTRY_VERIFY(find("nimb-places-top"));
        QVERIFY(!find("nimb-places-bottom"));
        QVERIFY(!find("nimb-places-popup"));
        QQuickItem* strip = find("nimb-places-top");
        const QRectF pages = sceneRect(find("pages"));
        QVERIFY(strip->height() > 40);
        QCOMPARE(sceneRect(strip).top(), 0.0);
        // The strip starts at 0, so its height is also where the pages must begin: it takes room
        // from them and does not cover them. Their lower edge stays at 720.
        QCOMPARE(pages.top(), strip->height());
        QCOMPARE(pages.bottom(), qreal(kWindow.height()));
    }

    void aStripTakesAtMostThirtyPercentAndScrolls()
    {
        // Twelve items with a title and a line of text need far more than the 216 allowed, so the
        // limit is really reached.
        Json items = Json::array();
        for (int i = 0; i < 12; ++i)
            items.push_back({ { "id", "b" + std::to_string(i) }, { "pos", "bottom" },
                { "title", "Notice " + std::to_string(i) }, { "text", "A line of text under it." } });
        open(items.dump());
        QTRY_VERIFY(find("nimb-places-bottom"));
        QQuickItem* strip = find("nimb-places-bottom");
        QCOMPARE(strip->height(), kWindow.height() * 0.3);
        QCOMPARE(sceneRect(find("pages")).bottom(), kWindow.height() * 0.7);
        // Keeps the first Flickable met, which is the outermost one because parents are listed
        // before their children.
        QQuickItem* scroller = nullptr;
        for (auto* item : descendants(strip)) {
            if (item->inherits("QQuickFlickable") && !scroller)
                scroller = item;
        }
        QVERIFY(scroller);
        QVERIFY(scroller->property("contentHeight").toReal() > strip->height());
    }

    void popUpsShowInTurnAndCloseForTheDay()
    {
        // The clock is fixed at 20:00 UTC on the 14th, which is 01:30 on the 15th at five and a
        // half hours ahead, the offset the countdown test also relies on. The day stored on
        // closing must therefore be the 15th; a day taken from UTC would give the 14th.
        open(
            R"([{"id":"p1","pos":"popup","title":"First"},{"id":"p2","pos":"popup","type":"quote","text":"Second"}])",
            QDateTime(QDate(2026, 12, 14), QTime(20, 0), Qt::UTC).toMSecsSinceEpoch());
        QTRY_VERIFY(find("nimb-place-p1"));
        // Only the first pop-up is shown while the second waits its turn, though both came in the
        // same feed.
        QVERIFY(!find("nimb-place-p2"));
        click(find("nimb-place-close-p1"));
        QTRY_VERIFY(find("nimb-place-p2"));
        QVERIFY(!find("nimb-place-p1"));
        click(find("nimb-place-close-p2"));
        QTRY_VERIFY(!find("nimb-places-popup"));
        QCOMPARE(
            _app->memory()->text(kNimbPlacesClosedKey + "p1"), std::optional(QStringLiteral("2026-12-15")));
        QCOMPARE(
            _app->memory()->text(kNimbPlacesClosedKey + "p2"), std::optional(QStringLiteral("2026-12-15")));
    }

    // Escape closes the pop-up at once; Tab reaches its ×, which shows its focus and takes
    // Enter; a tap beside the card closes nothing.
    void popUpClosesByKeyboard()
    {
        open(R"([{"id":"p1","pos":"popup","title":"First"},{"id":"p2","pos":"popup","title":"Second"},)"
             R"({"id":"p3","pos":"popup","title":"Third"}])");
        QTRY_VERIFY(find("nimb-place-p1"));
        // The lower left corner, well away from the card in the middle.
        clickAt(QPointF(5, kWindow.height() - 5));
        QVERIFY(find("nimb-place-p1"));
        QTest::keyClick(_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(find("nimb-place-p2"));
        QVERIFY(!find("nimb-place-p1"));

        QTest::keyClick(_view.get(), Qt::Key_Tab);
        QQuickItem* close = find("nimb-place-close-p2");
        QTRY_COMPARE(_view->activeFocusItem(), close);
        QQuickItem* ring = nullptr;
        // A QML type's class name gets a generated ending at run time, so only its beginning can
        // be compared.
        for (auto* item : close->childItems()) {
            if (QString(item->metaObject()->className()).startsWith("FocusRing"))
                ring = item;
        }
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_VERIFY(find("nimb-place-p3"));
        QTest::keyClick(_view.get(), Qt::Key_Tab);
        QTRY_COMPARE(_view->activeFocusItem(), find("nimb-place-close-p3"));
        // Return on the main keys closed the pop-up before this one; Enter on the number pad is a
        // different key code and is tried here.
        QTest::keyClick(_view.get(), Qt::Key_Enter);
        QTRY_VERIFY(!find("nimb-places-popup"));
        QVERIFY(_app->memory()->text(kNimbPlacesClosedKey + "p3"));
    }

    void nothingReachesThePageUnderThePopUp()
    {
        open("[]");
        // A user in the middle of a question when the pop-up arrives.
        QQuickItem* field = find("questionField");
        click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // The text is typed but not sent, so a Return that slipped through to the page would start
        // a reading and change the count compared below.
        for (const char c : std::string("Will it rain?"))
            QTest::keyClick(_view.get(), c);
        arrive(R"([{"id":"p","pos":"popup","title":"Festival readings"}])");
        QTRY_VERIFY(find("nimb-places-popup"));
        QVERIFY(!field->hasActiveFocus());

        // Taken before the input that follows. Each key, wheel turn and tap after it would do
        // something on the page: send the question, change section, or change one of the two
        // zooms.
        const int readings = _app->app().history()->count();
        const QPointF middle(kWindow.width() / 2.0, kWindow.height() / 2.0);
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTest::keyClick(_view.get(), Qt::Key_Enter);
        QTest::keyClick(_view.get(), Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(_view.get(), Qt::Key_Equal, Qt::ControlModifier);
        QTest::keyClick(_view.get(), Qt::Key_Plus, Qt::ControlModifier);
        // One turn beside the card and one over it, since the two places could be handled by
        // different items.
        wheel(QPointF(40, 600), 240, Qt::ControlModifier);
        wheel(middle, 240, Qt::ControlModifier);
        clickAt(ramalInTheRail());
        QCOMPARE(_app->app().history()->count(), readings);
        QCOMPARE(section(), int(ElvaneApp::Tarot));
        QCOMPARE(zoomScale(), 1.0);
        QCOMPARE(pageScale(), 1.0);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Will it rain?"));
        // The keyboard stays inside the pop-up, where it can close it.
        QTest::keyClick(_view.get(), Qt::Key_Tab);
        QCOMPARE(_view->activeFocusItem(), find("nimb-place-close-p"));
        // The close button is the only stop in this pop-up, so a second Tab has to come round to
        // it again instead of leaving for the page.
        QTest::keyClick(_view.get(), Qt::Key_Tab);
        QCOMPARE(_view->activeFocusItem(), find("nimb-place-close-p"));
        QTest::keyClick(_view.get(), Qt::Key_Space);
        QTRY_VERIFY(!find("nimb-places-popup"));

        // Without the pop-up the same keys and taps reach the app.
        QTest::keyClick(_view.get(), Qt::Key_Equal, Qt::ControlModifier);
        // One press goes from 1.0 to 1.1. This part is the counter-check: it shows that the input
        // ignored above does work once the pop-up is gone.
        QCOMPARE(pageScale(), 1.1);
        QTest::keyClick(_view.get(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(pageScale(), 1.0);
        clickAt(ramalInTheRail());
        QTRY_COMPARE(section(), int(ElvaneApp::Ramal));
        QTest::keyClick(_view.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(section(), int(ElvaneApp::Tarot));
    }

    void theCloseButtonIsAnnounced()
    {
        open(R"([{"id":"x","pos":"top","title":"Hello"}])");
        QTRY_VERIFY(find("nimb-place-close-x"));
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(find("nimb-place-close-x"));
        QVERIFY(button);
        QCOMPARE(button->role(), QAccessible::Button);
        // The button shows only a × on screen, so a screen reader depends on this name.
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Close"));
    }

    void markupInAFeedRendersAndLoadsNothing()
    {
        // Built by hand instead of with open(), because the items contain the server's address,
        // which is known only once it runs, and the pictures must be in its folder before the app
        // asks for them.
        _family = std::make_unique<LocalFamily>();
        QVERIFY(_family->started);
        const QString folder = _family->folder.filePath("static");
        QVERIFY(QDir().mkpath(folder));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        for (const char* name : { "ok.png", "markup.png" })
            QVERIFY(picture.save(folder + "/" + name));
        const std::string base = _family->base().toStdString();
        // Put into the title, text, label and caption fields in turn. If one of them were drawn as
        // rich text, the server would see a request for markup.png.
        const std::string img = "<img src='" + base + "/static/markup.png'>";
        const Json items = Json::array({
            { { "id", "m" }, { "pos", "top" }, { "title", img + "<b>Bold</b>" }, { "text", img },
                { "label", img }, { "url", "https://talven.app/" } },
            { { "id", "q" }, { "pos", "top" }, { "type", "quote" }, { "text", img }, { "by", "<i>x</i>" } },
            { { "id", "c" }, { "pos", "top" }, { "type", "cards" }, { "title", img },
                { "items", Json::array({ { { "title", img }, { "text", img } }, { { "icon", img } } }) } },
            { { "id", "i" }, { "pos", "bottom" }, { "type", "image" }, { "src", base + "/static/ok.png" },
                { "caption", img } },
        });
        _family->server->setAnswer(kPath, answerWith(feed(items.dump())));
        _app = std::make_unique<TestApp>(
            TestAppOptions { .initialise = true, .familyApi = _family->makeApi() });
        _view = openAppWindow(kWindow);
        QVERIFY(finished(nimbPlaces().started()));

        // The picture of the feed loads; by then every text around it has been laid out and drawn.
        QTRY_VERIFY_WITH_TIMEOUT(find("nimb-place-image-i"), 10000);
        // The spy exists before the frame is asked for, so the signal cannot be missed. A full
        // frame gives every text the chance to load something before the requests are counted.
        QSignalSpy frame(_view.get(), &QQuickWindow::frameSwapped);
        _view->contentItem()->update();
        QVERIFY(frame.wait(5000));
        // Shows that pictures from this server do load, so the zero for markup.png means that
        // nothing asked for it.
        QCOMPARE(_family->server->requestsTo("/static/ok.png").size(), size_t(1));
        QCOMPARE(_family->server->requestsTo("/static/markup.png").size(), size_t(0));
        for (const char* strip : { "nimb-places-top", "nimb-places-bottom" }) {
            for (auto* item : descendants(find(strip))) {
                // Not every item has this property, so the others are passed over. Plain text has
                // to be set explicitly, as Qt's default guesses from the content and would treat
                // these strings as markup.
                if (item->metaObject()->indexOfProperty("textFormat") >= 0)
                    QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
            }
        }
    }

    void picturesThatCannotBeShownTakeNoSpace_data()
    {
        QTest::addColumn<QString>("src");
        // Whether the server should see a request for the bad picture.
        QTest::addColumn<bool>("fetched");
        // The braces stand in for the server's address and folder, which do not exist yet when the
        // rows are made; the test fills them in.
        QTest::newRow("not on the server") << "{base}/static/missing.png" << true;
        // This file does exist, so the picture stays away because of the kind of address and not
        // because nothing is there.
        QTest::newRow("a file on disk") << "file://{folder}/static/ok.png" << false;
        QTest::newRow("empty") << "" << false;
    }

    void picturesThatCannotBeShownTakeNoSpace()
    {
        QFETCH(QString, src);
        QFETCH(bool, fetched);
        _family = std::make_unique<LocalFamily>();
        QVERIFY(_family->started);
        QVERIFY(QDir().mkpath(_family->folder.filePath("static")));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        QVERIFY(picture.save(_family->folder.filePath("static/ok.png")));
        src.replace("{base}", _family->base()).replace("{folder}", _family->folder.path());
        const Json items = Json::array(
            { { { "id", "bad" }, { "pos", "top" }, { "type", "image" }, { "src", src.toStdString() } },
                { { "id", "good" }, { "pos", "top" }, { "type", "image" },
                    { "src", _family->base().toStdString() + "/static/ok.png" } } });
        _family->server->setAnswer(kPath, answerWith(feed(items.dump())));
        _app = std::make_unique<TestApp>(
            TestAppOptions { .initialise = true, .familyApi = _family->makeApi() });
        _view = openAppWindow(kWindow);
        QVERIFY(finished(nimbPlaces().started()));

        // The good picture in the same strip has come and gone through layout by then.
        QTRY_VERIFY_WITH_TIMEOUT(find("nimb-place-image-good"), 10000);
        if (fetched)
            QTRY_COMPARE(_family->server->requestsTo("/static/missing.png").size(), size_t(1));
        // False lets the search return hidden items. The picture must exist but not be visible,
        // and find() could not tell that apart from a missing one.
        auto* image = testing::findItem(_view->contentItem(), "nimb-place-image-bad", false);
        QVERIFY(image);
        QTRY_VERIFY(image->property("status").toInt() != 2); // not still loading
        QVERIFY(!image->isVisible());
        QCOMPARE(_family->server->requestsTo("/static/ok.png").size(), size_t(1));
        // Nothing but the close button's row: the same height as the good item without its picture.
        QCOMPARE(find("nimb-place-bad")->height(), find("nimb-place-close-bad")->height() + 16);
        // The 16 is the same as in the check above, so the picture has to account for the height,
        // although the file itself is only 30 high.
        QVERIFY(find("nimb-place-good")->height() >= 110 + 16);
    }

    void itemsAsTheyAreDrawn()
    {
        // 06:30 UTC is 12:00 at five and a half hours ahead, the time the feed's dates are read
        // in. Until 12:05 the next day that leaves 1d 0h 5m. The other countdown ended at 11:00,
        // an hour ago, and shows its closing text; read as UTC it would still be running.
        const qint64 now = QDateTime(QDate(2026, 12, 24), QTime(6, 30), Qt::UTC).toMSecsSinceEpoch();
        open(drawnItems(), now);
        QTRY_VERIFY(find("nimb-place-countdown-c"));
        QCOMPARE(find("nimb-place-countdown-c")->property("text").toString(), QStringLiteral("1d 0h 5m"));
        QCOMPARE(find("nimb-place-countdown-d")->property("text").toString(), QStringLiteral("Today!"));

        QQuickItem* video = find("nimb-place-video-v");
        QVERIFY(video);
        QCOMPARE(video->property("text").toString(), QStringLiteral("▶"));
        QVERIFY(!video->isEnabled());

        const auto buttons = findAll("nimb-place-button");
        // The row has two entries, but the one without a label is not drawn.
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons[0]->property("text").toString(), QStringLiteral("Join"));
        QCOMPARE(buttons[0]->property("primary").toBool(), false);
        click(buttons[0]);
        QVERIFY(_app->launcher().opened.isEmpty()); // javascript never opens

        QQuickItem* learnMore = nullptr;
        // The label inside a button can carry the same text, so the class is checked as well to
        // get the button itself.
        for (auto* item : descendants(find("nimb-place-n"))) {
            if (item->property("text").toString() == QLatin1String("Learn more")
                && item->inherits("QQuickAbstractButton"))
                learnMore = item;
        }
        click(learnMore);
        // The address comes out without the spaces it has in the feed. The list holds just this
        // one entry, so the earlier press on Join added nothing.
        QCOMPARE(_app->launcher().opened, QList<QUrl> { QUrl("https://talven.app/fest") });
    }

    void theKeyboardWalksARowOfCards()
    {
        std::string entries;
        for (int i = 0; i < 8; ++i) {
            const std::string n = std::to_string(i);
            // The comma goes before every entry but the first, which keeps the array valid.
            entries += (i ? "," : "")
                + Json { { "title", "Card " + n }, { "url", "https://talven.app/" + n } }.dump();
        }
        open("[{\"id\":\"s\",\"pos\":\"popup\",\"type\":\"slider\",\"title\":\"More\",\"items\":[" + entries
            + "]}]");
        QTRY_VERIFY(find("nimb-place-cards-s"));
        QQuickItem* row = find("nimb-place-cards-s");
        QVERIFY(row->property("contentWidth").toReal() > row->width()); // the last cards start out of sight

        // Tab reaches the row; the arrows move along it, the chosen card always in sight.
        for (int i = 0; i < 4 && !row->hasActiveFocus(); ++i)
            QTest::keyClick(_view.get(), Qt::Key_Tab);
        // The loop above gives up after four Tabs, so a row the keyboard cannot reach fails here
        // instead of hanging the test.
        QVERIFY(row->hasActiveFocus());
        // The first card is already chosen when the row gets the focus, so seven presses lead from
        // card 0 to card 7.
        for (int i = 1; i < 8; ++i) {
            QTest::keyClick(_view.get(), Qt::Key_Right);
            QCOMPARE(row->property("currentIndex").toInt(), i);
            auto* card = row->property("currentItem").value<QQuickItem*>();
            QVERIFY(card);
            // Retried because the row may still be scrolling; half a pixel is allowed for
            // rounding.
            QTRY_VERIFY2(sceneRect(card).left() >= sceneRect(row).left() - 0.5
                    && sceneRect(card).right() <= sceneRect(row).right() + 0.5,
                qPrintable(QString::number(i)));
        }
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QCOMPARE(_app->launcher().opened, QList<QUrl> { QUrl("https://talven.app/7") });
        QTest::keyClick(_view.get(), Qt::Key_Left);
        QTest::keyClick(_view.get(), Qt::Key_Space);
        // Return opened card 7 and Space now opens card 6, so both keys work and the pop-up stays
        // open after the first.
        QCOMPARE(_app->launcher().opened.size(), 2);
        QCOMPARE(_app->launcher().opened[1], QUrl("https://talven.app/6"));
    }

    void magnifyAndBackWithThePill()
    {
        open("[]");
        QVERIFY(!find("nimb-zoom-reset"));
        const QPointF at(640, 400);
        wheel(at, 240, Qt::ControlModifier); // half a doubling: the square root of 2
        QVERIFY(qAbs(zoomScale() - std::sqrt(2.0)) < 1e-3);
        QTRY_VERIFY(find("nimb-zoom-reset"));
        QCOMPARE(find("nimb-zoom-reset")->property("text").toString(), QStringLiteral("141%  →  100%"));
        wheel(at, 240, Qt::ControlModifier);
        QVERIFY(qAbs(zoomScale() - 2.0) < 1e-3);
        QCOMPARE(find("nimb-zoom-reset")->property("text").toString(), QStringLiteral("200%  →  100%"));
        // Five more doublings from 2 would reach 64, so the zoom has to stop at its limit of 4.
        // The limit is met exactly, which is why no tolerance is needed below.
        for (int i = 0; i < 5; ++i)
            wheel(at, 480, Qt::ControlModifier);
        QCOMPARE(zoomScale(), 4.0);
        QCOMPARE(find("nimb-zoom-reset")->property("text").toString(), QStringLiteral("400%  →  100%"));
        // The pill sits 10 from the right edge and 6 below the top, and resets at once.
        const QRectF pill = sceneRect(find("nimb-zoom-reset"));
        QCOMPARE(pill.right(), kWindow.width() - 10.0);
        QCOMPARE(pill.top(), 6.0);
        click(find("nimb-zoom-reset"));
        // Compared without a retry, since the reset must not run through steps in between.
        QCOMPARE(zoomScale(), 1.0);
        QVERIFY(!find("nimb-zoom-reset"));
    }

    void ctrlWheelZoomsAndAPlainWheelDoesNot()
    {
        open("[]");
        const QPointF at(700, 400);
        wheel(at, 120, Qt::NoModifier);
        QCOMPARE(zoomScale(), 1.0);
        // The same window point is turned into page coordinates before and after. If the zoom grew
        // from a corner or the middle, the two would differ.
        const QPointF before = find("pages")->mapFromScene(at);
        wheel(at, 480, Qt::ControlModifier);
        QVERIFY(qAbs(zoomScale() - 2.0) < 1e-3);
        // The page point under the pointer stays under it.
        const QPointF after = find("pages")->mapFromScene(at);
        QVERIFY(qAbs(after.x() - before.x()) < 0.5 && qAbs(after.y() - before.y()) < 0.5);
        wheel(at, -480, Qt::ControlModifier);
        QVERIFY(qAbs(zoomScale() - 1.0) < 1e-3);
    }

    void draggingPansOnlyWhileZoomed()
    {
        open("[]");
        QQuickItem* pages = find("pages");
        // Moves 100 up and 100 to the left in ten small steps, because a drag is recognised from a
        // run of moves and not from one jump.
        auto drag = [&] {
            QPoint at(700, 450);
            QTest::mousePress(_view.get(), Qt::LeftButton, {}, at);
            for (int i = 0; i < 10; ++i) {
                at += QPoint(-10, -10);
                QTest::mouseMove(_view.get(), at);
            }
            QTest::mouseRelease(_view.get(), Qt::LeftButton, {}, at);
        };
        drag();
        // The feed is empty, so no strip shifts the pages and their corner starts at 0,0.
        // Unzoomed, the drag must leave it there.
        QCOMPARE(pages->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        wheel(QPointF(640, 360), 480, Qt::ControlModifier);
        QCOMPARE(zoomScale(), 2.0);
        // Doubling around 640,360 puts the corner at about -640,-360, which leaves room to pan in
        // each direction.
        const QPointF zoomed = pages->mapToScene(QPointF(0, 0));
        drag();
        const QPointF panned = pages->mapToScene(QPointF(0, 0));
        // Asks for only 50 of the 100 dragged, as the first part of the way can be used up before
        // the movement counts as a drag.
        QVERIFY2(panned.x() < zoomed.x() - 50 && panned.y() < zoomed.y() - 50,
            qPrintable(QStringLiteral("from %1,%2 to %3,%4")
                           .arg(zoomed.x())
                           .arg(zoomed.y())
                           .arg(panned.x())
                           .arg(panned.y())));
    }

    void stripsAndThePopUpAreNeverMagnified()
    {
        open(R"([{"id":"t","pos":"top","title":"Welcome"}])");
        QTRY_VERIFY(find("nimb-places-top"));
        // A copy of the rectangle from before the zoom, to compare with the strip afterwards.
        const QRectF strip = sceneRect(find("nimb-places-top"));
        wheel(QPointF(640, 400), 480, Qt::ControlModifier);
        QCOMPARE(zoomScale(), 2.0);
        QCOMPARE(sceneRect(find("nimb-places-top")), strip);
        // Shows that the page really was magnified, so the unchanged strip is not simply the
        // result of a zoom that did nothing.
        QCOMPARE(sceneRect(find("titleBar")).width(), 2.0 * kWindow.width());
        // The pill stays below the strip.
        QCOMPARE(sceneRect(find("nimb-zoom-reset")).top(), strip.bottom() + 6);

        arrive(R"([{"id":"t","pos":"top","title":"Welcome"},{"id":"p","pos":"popup","title":"Hello"}])");
        QTRY_VERIFY(find("nimb-places-popup"));
        // 520 is the unmagnified width; at this zoom of 2 a pop-up inside the magnified page would
        // measure 1040.
        QTRY_COMPARE(sceneRect(find("nimb-places-popup")).width(), 520.0);
    }
};

// Supplies main() and the application object the window needs. The include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNimbPlacesView)
#include "test_nimb_places_view.moc"
