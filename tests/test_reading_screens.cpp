// The reading screens as a user drives them: the whole app in a window, clicked and typed at.

#include "elvane_app.h"
#include "engine/elvane.h"
#include "i18n/i18n.h"
#include "quick_support.h"
#include "test_app.h"
#include "utils/messages.h"
#include "widgets/page_scroll.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the whole app through a real window: each case looks items up by name, sends them clicks
// and keys, then checks both the items' properties and the stored readings. The app object and the
// window are the shared state, rebuilt around every case and every data row, so cases can run
// alone or in any order. The interface settles asynchronously, so a step is usually waited for
// with a QTRY macro before the next one builds on it. Plain comparisons then check what must
// already hold at that moment.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

// Qt Test runs the private slots as cases, apart from init, cleanup and the _data slots, which
// supply rows to the case of the same name. The helpers above them are ordinary methods, so they
// are not run by themselves.
class TestReadingScreens : public QObject {
    Q_OBJECT

    // A fresh app and window per case: no case depends on the readings of another.
    std::unique_ptr<TestApp> _app;
    // Declared after the app, so that even without cleanup the window is destroyed first: members
    // go in reverse order of declaration.
    std::unique_ptr<QQuickView> _view;

    // Searches one subtree, for names that may occur in more than one place. Null means not found,
    // which the cases rely on to check that something is absent.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) { return testing::findItem(item, name); }
    // Starts at the window's content item, the parent of the root object, so that items beside the
    // root object, such as Qt Quick Controls popups in the overlay, are searched too.
    QQuickItem* find(const QString& name) { return findIn(_view->contentItem(), name); }

    void click(QQuickItem* item)
    {
        // A missing item fails the case here and nothing is clicked. QVERIFY returns from this
        // helper only, so the caller's next line still runs.
        QVERIFY(item);
        testing::clickItem(_view.get(), item);
    }

    // The flickable page of the section shown, scrolled so that `item` is in view.
    void scrollIntoView(QQuickItem* item)
    {
        // Takes the nearest flickable among the ancestors, not the outermost. An item that no
        // flickable holds is left where it is, without a failure.
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
            // The test is on the C++ class, so views derived from Flickable, such as ListView,
            // match as well.
            if (p->inherits("QQuickFlickable")) {
                // The first child of a flickable is its content item. Mapped into that, the
                // position doesn't depend on how far the page is scrolled now, so it can serve
                // directly as a contentY.
                const QPointF at = item->mapToItem(p->childItems().value(0), QPointF(0, 0));
                // Leaves 40 above the item and never scrolls past the start: an item at 300 gives
                // 260, one at 25 gives 0 rather than -15.
                p->setProperty("contentY", std::max(0.0, at.y() - 40));
                // Only the item's top edge is waited for. A click sent before the page has moved
                // would land on whatever lies at the old place.
                QTRY_VERIFY(item->mapToItem(p, QPointF(0, 0)).y() >= 0);
                return;
            }
        }
    }

    // Null when nothing scrolls the item.
    static QQuickItem* flickableOf(QQuickItem* item)
    {
        for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
            if (p->inherits("QQuickFlickable"))
                return p;
        }
        return nullptr;
    }

    // Whether all of `item` shows inside the page of cards that scrolls it.
    static bool inView(QQuickItem* item)
    {
        // An item outside any flickable counts as not in view, so a control that takes the focus
        // outside the page fails a check made with this.
        QQuickItem* page = flickableOf(item);
        if (!page)
            return false;
        // Only the vertical extent counts, and touching an edge is still inside: in a page 600
        // high, an item 40 high passes at 560 and fails at 561.
        const QRectF rect = item->mapRectToItem(page, QRectF(0, 0, item->width(), item->height()));
        return rect.top() >= 0 && rect.bottom() <= page->height();
    }

    void showAt(int width, int height = 800)
    {
        // The root object takes the window's new size only after the resize has been delivered, so
        // both sides are waited for before anything is measured. Without this a case could read
        // the layout of the old size.
        _view->resize(width, height);
        QTRY_COMPARE(_view->rootObject()->width(), qreal(width));
        QTRY_COMPARE(_view->rootObject()->height(), qreal(height));
    }

    // Saved readings made directly in the store, newest first, as casts would make them.
    void saveReadings(int count)
    {
        // The questions are numbered Q0, Q1 and so on, and the number is also added to the
        // reading's time. With three readings the offsets are 0, 1 and 2, so even those made at
        // the same clock reading get distinct, rising times.
        for (int i = 0; i < count; ++i) {
            const auto cast = ramalCast(_app->app().data(), QStringLiteral("Q%1").arg(i), "General");
            QVERIFY(cast);
            // The store's add is a coroutine. Waiting for it here means the reading is in the
            // history before the next one is made and before the caller opens the list.
            const auto saved = QCoro::waitFor(_app->app().history()->add("ramal", Cast::ramal(*cast)));
            // A millisecond apart at least, as readings cast by hand are.
            const_cast<SavedReading&>(*saved).at += i;
        }
    }

private slots:
    void init()
    {
        // The app is made before the window and outlives it; cleanup goes the other way round.
        _app = std::make_unique<TestApp>(TestAppOptions { .initialise = true });
        _view = testing::openAppWindow(QSize(1280, 800));
        // A QML error would leave an empty window and make every lookup fail, so the first error
        // is reported here instead. value(0) gives a blank error when the list is empty, where an
        // index would be out of range.
        QVERIFY2(_view->status() == QQuickView::Ready, qPrintable(_view->errors().value(0).toString()));
        // Checked without waiting: the window must already be exposed when openAppWindow returns.
        QVERIFY(_view->isExposed());
        showAt(1280, 800);
    }

    void cleanup()
    {
        // The window goes first, so that its QML objects are destroyed while the app they show
        // still exists. Qt Test calls this after a failed case as well.
        _view.reset();
        _app.reset();
    }

    void cardsPageIsCentredAndAtMost900Wide_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<qreal>("column");
        // The wide window has room to spare, so the limit of 900 decides. In the narrow one the
        // column takes what is there less 32: 600 - 32 = 568.
        QTest::newRow("1400 wide") << 1400 << qreal(900);
        QTest::newRow("600 wide") << 600 << qreal(568);
    }

    void cardsPageIsCentredAndAtMost900Wide()
    {
        QFETCH(int, window);
        QFETCH(qreal, column);
        showAt(window);
        auto* cards = find("cardsColumn");
        QVERIFY(cards);
        // The column's own parent is the flickable's content item, so the page is one step further
        // up. Centring is measured against the page and not the window, whose width may differ.
        auto* page = cards->parentItem()->parentItem(); // the flickable
        // The width follows the resize through the layout and is waited for; the position is then
        // compared with the width actually reached.
        QTRY_COMPARE(cards->width(), column);
        QCOMPARE(cards->x(), (page->width() - cards->width()) / 2);
    }

    // In a window as narrow as a phone's, the ask card's field, chips and button stay inside
    // the card, whichever language makes the button's label long.
    void askCardsFitANarrowWindow_data()
    {
        // The section travels as an int and is cast back to the enum in the case, so the column
        // needs no type of its own. The button's name differs by section and also shows when that
        // section is on screen.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("button");
        QTest::newRow("Tarot, Tamil") << "ta" << int(ElvaneApp::Tarot) << "drawButton";
        QTest::newRow("Ramal, Tamil") << "ta" << int(ElvaneApp::Ramal) << "castButton";
        QTest::newRow("Tarot, Malayalam") << "ml" << int(ElvaneApp::Tarot) << "drawButton";
    }

    void askCardsFitANarrowWindow()
    {
        QFETCH(QString, lang);
        QFETCH(int, section);
        QFETCH(QString, button);
        setLang(lang);
        _app->app().showSection(ElvaneApp::Section(section));
        showAt(300, 800); // as 600 wide at a page zoom of 200 %
        QQuickItem* pressed = nullptr;
        // The lookup is repeated on every try, so the pointer kept is that of the button found
        // once it is visible, not of one seen earlier.
        QTRY_VERIFY((pressed = find(button)) && pressed->isVisible());
        QQuickItem* card = pressed->parentItem();
        // A type defined in QML gets a class name with a generated suffix, so only the start of
        // the name can be compared. The climb ends in null if no card encloses the button, which
        // the check after it catches.
        while (card && !QString::fromLatin1(card->metaObject()->className()).startsWith("SectionCard"))
            card = card->parentItem();
        QVERIFY(card);
        // Looks at the sides only, in the card's own coordinates. The half unit on the right
        // allows for rounding in the layout: in a card 268 wide, a right edge at 268.4 passes and
        // one at 268.6 doesn't.
        const auto inside = [card](QQuickItem* item) {
            const QRectF rect = item->mapRectToItem(card, QRectF(0, 0, item->width(), item->height()));
            return rect.left() >= 0 && rect.right() <= card->width() + 0.5;
        };
        // Waits for the layout to settle at the new width. The button is checked first, so the
        // field and chips after it can be checked without waiting.
        QTRY_VERIFY2(inside(pressed),
            qPrintable(QStringLiteral("%1 wide at %2 in a card %3 wide")
                           .arg(pressed->width())
                           .arg(pressed->mapToItem(card, QPointF(0, 0)).x())
                           .arg(card->width())));
        QQuickItem* field = findIn(card, "questionField");
        QVERIFY(field);
        QVERIFY(inside(field));
        QQuickItem* chip = findIn(card, "topic_Love");
        QVERIFY(chip);
        // One known chip leads to the others through their common parent. Hidden siblings are
        // passed over, since they take up no visible room.
        const auto chips = chip->parentItem()->childItems();
        for (QQuickItem* each : chips)
            QVERIFY2(!each->isVisible() || inside(each), qPrintable(each->objectName()));
    }

    void ramalCastShowsTheResultAndKeepsItAcrossSections()
    {
        _app->app().showSection(ElvaneApp::Ramal);
        QTRY_VERIFY(find("castButton"));
        // The same item is kept through the cast, so the change of its label below is a change of
        // state and not a different button.
        auto* button = find("castButton");
        QCOMPARE(button->property("text").toString(), QString("Cast the figures"));
        auto* field = find("questionField");
        field->forceActiveFocus();
        // Typed key by key through the window, so the text arrives only if the field really has
        // the focus. The question has to stay within Latin-1 for the conversion to keep it whole.
        for (QChar c : QString("Will it rain?"))
            QTest::keyClick(_view.get(), c.toLatin1());
        QTest::keyClick(_view.get(), Qt::Key_Return); // Enter casts
        QTRY_COMPARE(button->property("text").toString(), QString("Cast again"));
        QCOMPARE(_app->app().history()->count(), 1);
        QVERIFY(find("shieldCard"));

        _app->app().showSection(ElvaneApp::Tarot);
        // The lookup stops finding the button once the other section is shown. Waiting for that
        // makes sure the section was really left before it is opened again.
        QTRY_VERIFY(!find("castButton"));
        _app->app().showSection(ElvaneApp::Ramal);
        QTRY_VERIFY(find("castButton"));
        // Everything is looked up afresh after the return, so the check holds whether the section
        // was kept or built again.
        QCOMPARE(find("castButton")->property("text").toString(), QString("Cast again"));
        QCOMPARE(find("questionField")->property("text").toString(), QString("Will it rain?"));
        QVERIFY(find("shieldCard"));
    }

    // Typing after a switch of section goes into the section shown, never into a hidden one.
    void keysFollowTheShownSection_data()
    {
        QTest::addColumn<QString>("how"); // rail, shortcut
        QTest::newRow("rail") << "rail";
        QTest::newRow("shortcut") << "shortcut";
    }

    void keysFollowTheShownSection()
    {
        QFETCH(QString, how);
        // Both sections have a field of this name. The Tarot one is held from before the switch,
        // so it can still be read at the end, when the lookup gives the Ramal one.
        auto* tarotField = find("questionField");
        QVERIFY(tarotField);
        click(tarotField);
        QTRY_VERIFY(tarotField->hasActiveFocus());
        if (how == "rail") {
            QTRY_VERIFY(find("navigationRail"));
            // The entries are numbered from 0, so this is the second one, the same section that
            // Ctrl+2 opens in the other row.
            auto* ramal = testing::findItem(find("navigationRail"), "destination1");
            QVERIFY(ramal);
            click(ramal);
        } else {
            QTest::keyClick(_view.get(), Qt::Key_2, Qt::ControlModifier);
        }
        QTRY_VERIFY(find("castButton"));
        auto* ramalField = find("questionField"); // the one shown now
        // The focus must have arrived before typing starts, as the first keys would otherwise go
        // elsewhere and the text would come out short.
        QTRY_VERIFY(ramalField->hasActiveFocus());
        for (char c : std::string("Rain?"))
            QTest::keyClick(_view.get(), c);
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_COMPARE(_app->app().history()->count(), 1);
        // One reading of the right kind shows that Return cast the figures here and didn't draw
        // cards in the section left behind.
        QCOMPARE(_app->app().history()->readings().front()->kind, QString("ramal"));
        QCOMPARE(ramalField->property("text").toString(), QString("Rain?"));
        QCOMPARE(tarotField->property("text").toString(), QString());
    }

    // Ctrl+3 hands the keys to the first reading, and its ring shows where they went.
    void myReadingsShortcutShowsTheFocusedRow()
    {
        saveReadings(2);
        QTest::keyClick(_view.get(), Qt::Key_3, Qt::ControlModifier);
        QTRY_VERIFY(find("readingRow0"));
        QTRY_VERIFY(find("readingRow0")->hasActiveFocus());
        // visualFocus is true only for focus that came from the keyboard, by Tab or a shortcut.
        // Focus given for another reason would pass the check above and fail here.
        QVERIFY(find("readingRow0")->property("visualFocus").toBool());
    }

    // A shortcut while a saved reading is open closes it first.
    void shortcutsCloseAReopenedReading()
    {
        saveReadings(1);
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(find("readingRow0"));
        click(find("readingRow0"));
        QTRY_VERIFY(find("readingPage"));
        QTest::keyClick(_view.get(), Qt::Key_1, Qt::ControlModifier);
        // The page is waited out before the section is checked, because a section changed
        // underneath a page that stays open would not be enough.
        QTRY_VERIFY(!find("readingPage"));
        QCOMPARE(_app->app().section(), ElvaneApp::Tarot);
        QTRY_VERIFY(find("drawButton"));
    }

    void copyPutsTheReadingOnTheClipboard()
    {
        _app->app().showSection(ElvaneApp::Ramal);
        QTRY_VERIFY(find("castButton"));
        click(find("castButton"));
        QTRY_VERIFY(find("readingCard"));
        auto* copy = findIn(find("readingCard"), "copyButton");
        // A click is sent to a point in the window, so a button scrolled out of sight would be
        // missed.
        scrollIntoView(copy);
        click(copy);
        // The text is read from the item on screen, so the clipboard has to match what the user
        // sees, character for character.
        const QString shown = findIn(find("readingCard"), "readingText")->property("text").toString();
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
        QTRY_VERIFY(find("snackText"));
        QCOMPARE(find("snackText")->property("text").toString(), QString("Copied"));
    }

    void tarotReportAppearsOnlyWithTheThirdCard()
    {
        QTRY_VERIFY(find("drawButton"));
        click(find("drawButton"));
        QTRY_VERIFY(find("tarotCard2"));
        QCOMPARE(_app->app().history()->count(), 1); // saved face down
        QVERIFY(!find("reportButton"));
        QVERIFY(!find("tarotAnswer"));

        // Turned over one at a time, each waited for, so that the checks after the loop are made
        // with exactly two of the three cards face up.
        for (int i : { 0, 1 }) {
            auto* card = find(QString("tarotCard%1").arg(i));
            scrollIntoView(card);
            click(card);
            QTRY_VERIFY(card->property("revealed").toBool());
        }
        QVERIFY(!find("reportButton"));
        QVERIFY(!find("tarotAnswer"));
        scrollIntoView(find("tarotCard2"));
        click(find("tarotCard2"));
        QTRY_VERIFY(find("tarotAnswer"));
        QTRY_VERIFY(find("reportButton"));
        QVERIFY(!find("revealAllButton"));

        // A new draw has to take the answer and the report button away again and bring back the
        // button that reveals all, as on the first draw.
        scrollIntoView(find("drawButton"));
        click(find("drawButton"));
        QTRY_VERIFY(!find("reportButton"));
        QVERIFY(!find("tarotAnswer"));
        QVERIFY(find("revealAllButton"));
        click(find("revealAllButton"));
        QTRY_VERIFY(find("reportButton"));
    }

    // Enter and the keypad's Enter do what Space does on every kind of control the screens have.
    void enterActivatesTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const QStringList controls { "cast button", "topic chip", "draw button", "tarot card", "reveal all",
            "copy button", "report button", "shield cell", "figure card close", "language button",
            "language item", "clear all", "confirm clear", "reading row", "row menu item", "back button",
            "rail" };
        // Each control gives two rows, so the 17 names make 34 cases. A new name needs a branch of
        // its own in the case below, or it ends in the QFAIL there.
        for (const QString& control : controls) {
            QTest::addRow("%s, Return", qPrintable(control)) << control << int(Qt::Key_Return) << 0;
            // The keypad's Enter is a different key code and carries the keypad modifier, so a
            // handler that accepts only Return, or only keys without modifiers, fails this row.
            QTest::addRow("%s, keypad Enter", qPrintable(control))
                << control << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        }
    }

    void enterActivatesTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const auto focus = [&](const QString& name) {
            QQuickItem* item = find(name);
            QVERIFY2(item, qPrintable(name));
            // Given with the Tab reason, as if the user had walked there, because controls can
            // treat keyboard focus differently from other focus.
            item->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(item->hasActiveFocus());
        };
        // A section shown hands the keys to its first control once laid out; the case's own focus
        // comes after that.
        const auto show = [&](ElvaneApp::Section section, const QString& first) {
            _app->app().showSection(section);
            QTRY_VERIFY(find(first));
            QTRY_VERIFY(find(first)->hasActiveFocus());
        };
        // Sends the key under test. The steps that only lead up to it use clicks, Space or arrows,
        // so a failure points at the control named by the row.
        const auto press
            = [&] { QTest::keyClick(_view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); };
        const auto castRamal = [&] {
            show(ElvaneApp::Ramal, "questionField");
            click(find("castButton"));
            QTRY_VERIFY(find("shieldCard"));
        };
        // Needs no change of section, as the app opens on Tarot.
        const auto drawTarot = [&] {
            QTRY_VERIFY(find("drawButton"));
            click(find("drawButton"));
            QTRY_VERIFY(find("tarotCard2"));
        };
        const auto openClearDialog = [&] {
            saveReadings(2);
            show(ElvaneApp::MyReadings, "readingRow0");
            click(find("clearAllButton"));
            QTRY_VERIFY(find("confirmClearButton"));
        };

        if (control == "cast button") {
            show(ElvaneApp::Ramal, "questionField");
            focus("castButton");
            press();
            QTRY_COMPARE(_app->app().history()->count(), 1);
        } else if (control == "topic chip") {
            show(ElvaneApp::Ramal, "questionField");
            focus("topic_Career");
            press();
            QTRY_VERIFY(find("topic_Career")->property("selected").toBool());
        } else if (control == "draw button") {
            QTRY_VERIFY(find("drawButton"));
            focus("drawButton");
            press();
            QTRY_COMPARE(_app->app().history()->count(), 1);
        } else if (control == "tarot card") {
            drawTarot();
            focus("tarotCard1");
            press();
            QTRY_VERIFY(find("tarotCard1")->property("revealed").toBool());
            // The first card stays face down, which shows that the key acted on the focused card
            // and not on all of them.
            QVERIFY(!find("tarotCard0")->property("revealed").toBool());
        } else if (control == "reveal all") {
            drawTarot();
            focus("revealAllButton");
            press();
            QTRY_VERIFY(find("tarotAnswer"));
        } else if (control == "copy button") {
            castRamal();
            focus("copyButton");
            press();
            QTRY_VERIFY(find("snackText"));
            QCOMPARE(find("snackText")->property("text").toString(), QString("Copied"));
        } else if (control == "report button") {
            castRamal();
            focus("reportButton");
            press();
            QTRY_COMPARE(_app->reports()->calls.size(), 1);
        } else if (control == "shield cell") {
            castRamal();
            focus("judgeCell");
            press();
            QTRY_VERIFY(find("figureCard"));
        } else if (control == "figure card close") {
            castRamal();
            focus("judgeCell");
            QTest::keyClick(_view.get(), Qt::Key_Space);
            QTRY_VERIFY(find("figureCardClose"));
            focus("figureCardClose");
            press();
            QTRY_VERIFY(!find("figureCard"));
        } else if (control == "language button") {
            focus("languageButton");
            press();
            QTRY_VERIFY(find("language_en"));
        } else if (control == "language item") {
            focus("languageButton");
            QTest::keyClick(_view.get(), Qt::Key_Space);
            QTRY_VERIFY(find("language_en"));
            // Counts on English being the current language and first in the list, so that one step
            // down lands on index 1, which is compared below.
            QTest::keyClick(_view.get(), Qt::Key_Down); // from English to the next language
            press();
            QTRY_COMPARE(appLang().toText(), QString::fromLatin1(languages()[1].code));
        } else if (control == "clear all") {
            saveReadings(1);
            show(ElvaneApp::MyReadings, "readingRow0");
            focus("clearAllButton");
            press();
            QTRY_VERIFY(find("confirmClearButton"));
        } else if (control == "confirm clear") {
            openClearDialog();
            focus("confirmClearButton");
            press();
            QTRY_COMPARE(_app->app().history()->count(), 0);
        } else if (control == "reading row") {
            saveReadings(1);
            show(ElvaneApp::MyReadings, "readingRow0");
            focus("readingRow0");
            press();
            QTRY_VERIFY(find("readingPage"));
        } else if (control == "row menu item") {
            saveReadings(2);
            show(ElvaneApp::MyReadings, "readingRow0");
            focus("readingRow0");
            QTest::keyClick(_view.get(), Qt::Key_Menu);
            QTRY_VERIFY(find("menuDelete"));
            focus("menuDelete");
            press();
            // Two readings were saved, so a count of one means the key deleted one row and didn't
            // clear the list.
            QTRY_COMPARE(_app->app().history()->count(), 1);
        } else if (control == "back button") {
            saveReadings(1);
            show(ElvaneApp::MyReadings, "readingRow0");
            click(find("readingRow0"));
            QTRY_VERIFY(find("backButton"));
            // The push must have ended before the button is given the focus, so that the
            // transition can't interfere with it.
            QTRY_VERIFY(!find("pages")->property("busy").toBool());
            focus("backButton");
            press();
            QTRY_VERIFY(!find("readingPage"));
        } else if (control == "rail") {
            // The rail picks with the arrows; Enter hands the keys to the section it shows.
            QTRY_VERIFY(find("navigationRail"));
            focus("navigationRail");
            QTest::keyClick(_view.get(), Qt::Key_Down);
            QTRY_COMPARE(_app->app().section(), ElvaneApp::Ramal);
            QTRY_VERIFY(find("castButton"));
            // The arrow has already changed the section while the keys stayed in the rail. Only
            // with that established does the next check show that Enter moved them.
            QVERIFY(find("navigationRail")->hasActiveFocus());
            press();
            QTRY_VERIFY(find("questionField")->hasActiveFocus());
        } else {
            QFAIL("no such control");
        }
    }

    // What a press makes appear below the fold is scrolled into sight: the cards and "Reveal all"
    // after a draw, the chart's answer after a cast, the Open / Show in folder row after a report.
    void resultsComeIntoView_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QSize>("window");
        // One window is wide and low, the other narrow and high, so the results fall below the
        // fold in different layouts. Two sizes by three actions give six rows.
        for (const QSize size : { QSize(1280, 720), QSize(600, 900) }) {
            const QByteArray at = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow("draw " + at) << "draw" << size;
            QTest::newRow("cast " + at) << "cast" << size;
            QTest::newRow("report " + at) << "report" << size;
        }
    }

    void resultsComeIntoView()
    {
        QFETCH(QString, what);
        QFETCH(QSize, window);
        showAt(window.width(), window.height());
        if (what == "draw") {
            QTRY_VERIFY(find("drawButton"));
            click(find("drawButton"));
            QTRY_VERIFY(find("revealAllButton"));
            QTRY_VERIFY(inView(find("revealAllButton")));
            // Once the button is in view the cards are checked without waiting, so all four have
            // to be visible at the same scroll position and not one after another.
            for (const char* card : { "tarotCard0", "tarotCard1", "tarotCard2" })
                QVERIFY2(inView(find(card)), card);
        } else {
            _app->app().showSection(ElvaneApp::Ramal);
            QTRY_VERIFY(find("castButton"));
            click(find("castButton"));
            QTRY_VERIFY(find("verdictText"));
            QTRY_VERIFY(inView(find("verdictText")));
            if (what == "report") {
                // The button at the bottom of the page, where the row below it is out of sight.
                auto* report = find("reportButton");
                scrollIntoView(report);
                auto* page = flickableOf(report);
                // How far the button's bottom edge lies below the page's, negative when it is
                // above. With the edge at 300 in a page 700 high this is -400; a contentY of 900
                // then becomes 900 - 400 + 2 = 502, and the edge comes to rest at 698, just
                // inside.
                const qreal below
                    = report->mapToItem(page, QPointF(0, report->height())).y() - page->height();
                page->setProperty("contentY", page->property("contentY").toReal() + below + 2);
                QTRY_VERIFY(inView(report));
                click(report);
                QTRY_VERIFY(find("openReportButton"));
                // The row appears below a button that stood at the very bottom, so it can only be
                // in view if the page scrolled by itself.
                QTRY_VERIFY(inView(find("openReportButton")));
                QVERIFY(inView(find("showReportFolderButton")));
            }
        }
    }

    // Where a page of 500 shown 100 at a time stands to show a piece, 10 around it.
    void pageStandsWhereThePieceShows_data()
    {
        QTest::addColumn<bool>("lead");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("bottom");
        QTest::addColumn<qreal>("expected");
        QTest::newRow("already whole: stays") << false << 50.0 << 500.0 << 80.0 << 120.0 << 50.0;
        // The view covers 50 to 150. The piece with its margin covers exactly 60 - 10 = 50 to 140
        // + 10 = 150, so a fit to the edge must not move the page.
        QTest::newRow("just inside the margin: stays") << false << 50.0 << 500.0 << 60.0 << 140.0 << 50.0;
        // The page moves no further than needed: 240 + 10 - 100 = 150 puts the bottom and its
        // margin at the lower edge. Above the view it is the top that counts, 150 - 10 = 140.
        QTest::newRow("below: its bottom comes up") << false << 0.0 << 500.0 << 200.0 << 240.0 << 150.0;
        QTest::newRow("above: its top comes down") << false << 200.0 << 500.0 << 150.0 << 180.0 << 140.0;
        // A piece 200 high can't fit into 100, so its beginning wins: 100 - 10 = 90. Aligning the
        // bottom would give 210 and hide the start.
        QTest::newRow("taller than the view: its top") << false << 0.0 << 500.0 << 100.0 << 300.0 << 90.0;
        // 500 + 10 - 100 = 410 would run past the end, so the result is held at 500 - 100 = 400.
        // At the start, 5 - 10 = -5 is held at 0 in the same way.
        QTest::newRow("at the end: as far as the page goes")
            << false << 0.0 << 500.0 << 480.0 << 500.0 << 400.0;
        QTest::newRow("at the start: not above it") << false << 100.0 << 500.0 << 5.0 << 30.0 << 0.0;
        // Here the furthest position, 80 - 100, would be negative; a page that fits completely
        // stays at 0.
        QTest::newRow("page shorter than the view") << false << 0.0 << 80.0 << 40.0 << 70.0 << 0.0;
        // Leading puts the top under its margin wherever the page stood: 200 - 10 = 190 from 0 and
        // from 300 alike. Only the end of the page limits it.
        QTest::newRow("lead: near the top") << true << 0.0 << 500.0 << 200.0 << 240.0 << 190.0;
        QTest::newRow("lead: from below") << true << 300.0 << 500.0 << 200.0 << 240.0 << 190.0;
        QTest::newRow("lead at the end") << true << 0.0 << 500.0 << 480.0 << 500.0 << 400.0;
    }

    void pageStandsWhereThePieceShows()
    {
        QFETCH(bool, lead);
        QFETCH(qreal, contentY);
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, top);
        QFETCH(qreal, bottom);
        QFETCH(qreal, expected);
        // The view height of 100 and the margin of 10 are fixed for all rows. Leading takes
        // neither the current position nor the bottom edge, so those columns have no effect in its
        // rows.
        const qreal y = lead ? contentYToLead(100, contentHeight, top, 10)
                             : contentYToShow(contentY, 100, contentHeight, top, bottom, 10);
        QCOMPARE(y, expected);
    }

    // Wherever Tab or the arrows take the keys, the page follows: through the sixteen chart cells
    // to the report button after Copy, into the cards after a draw, down a long list of readings.
    void focusedControlsComeIntoView_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::addColumn<QSize>("window");
        for (const QSize size : { QSize(1280, 720), QSize(600, 900) }) {
            const QByteArray at = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow("copy to report " + at) << "copy" << size;
            QTest::newRow("draw to cards " + at) << "draw" << size;
            QTest::newRow("down the readings " + at) << "readings" << size;
        }
    }

    void focusedControlsComeIntoView()
    {
        QFETCH(QString, walk);
        QFETCH(QSize, window);
        showAt(window.width(), window.height());
        Qt::Key key = Qt::Key_Tab;
        QString last;
        int steps = 0;
        if (walk == "copy") {
            _app->app().showSection(ElvaneApp::Ramal);
            QTRY_VERIFY(find("castButton"));
            click(find("castButton"));
            QTRY_VERIFY(find("readingCard"));
            auto* copy = findIn(find("readingCard"), "copyButton");
            scrollIntoView(copy);
            click(copy);
            copy->forceActiveFocus(Qt::TabFocusReason); // a click leaves the keys where they were
            last = "reportButton";
            steps = 17; // the sixteen cells, then the report button
        } else if (walk == "draw") {
            // Drawn with Enter in the question field: the page leads to the cards (at 1280x720 the
            // field goes out of sight), so Tab next goes back up through the chips first.
            QTRY_VERIFY(find("questionField"));
            click(find("questionField"));
            QTRY_VERIFY(find("questionField")->hasActiveFocus());
            QTest::keyClick(_view.get(), Qt::Key_Return);
            QTRY_VERIFY(find("tarotCard0"));
            last = "tarotCard2";
            // An upper limit, not an exact count: the walk passes the chips and other controls
            // first and stops as soon as it reaches the last card.
            steps = 40;
        } else {
            saveReadings(14);
            _app->app().showSection(ElvaneApp::MyReadings);
            QTRY_VERIFY(find("readingRow0"));
            QTRY_VERIFY(find("readingRow0")->hasActiveFocus());
            key = Qt::Key_Down;
            last = "readingRow13";
            // From row 0 to row 13 takes 13 steps, so a press that fails to move on by one row
            // leaves the walk short of its end.
            steps = 13;
        }
        // Ends at the wanted control or when the steps are used up. In the latter case the
        // comparison after the loop fails and names the control where the focus stopped.
        for (int i = 0; i < steps && _view->activeFocusItem()->objectName() != last; ++i) {
            QQuickItem* before = _view->activeFocusItem();
            QTest::keyClick(_view.get(), key);
            // Each press has to move the focus. Without this wait the check below could pass on
            // the control that was in view already.
            QTRY_VERIFY(_view->activeFocusItem() != before);
            QQuickItem* focused = _view->activeFocusItem();
            QTRY_VERIFY2(
                inView(focused), qPrintable(QString("step %1: %2").arg(i + 1).arg(focused->objectName())));
        }
        QCOMPARE(_view->activeFocusItem()->objectName(), last);
    }

    // Cards face up take the new language at once, as everything around them does; a new draw
    // still shows its faces only once the old ones have turned away.
    void tarotFacesFollowTheLanguage()
    {
        QTRY_VERIFY(find("drawButton"));
        click(find("drawButton"));
        QTRY_VERIFY(find("revealAllButton"));
        click(find("revealAllButton"));
        QTRY_VERIFY(find("tarotAnswer"));
        auto* card = find("tarotCard0");
        QTRY_COMPARE(card->property("v").toReal(), 1.0);
        // Kept before the language changes, as the key for the translations compared below.
        const QString english = card->property("faceName").toString();
        setLang("ta");
        QTRY_COMPARE(card->property("name").toString(), t(english));
        // Guards the comparison above: if the name had no translation, it could match while
        // nothing had changed on screen.
        QVERIFY(card->property("name").toString() != english);
        QTRY_COMPARE(card->property("faceName").toString(), t(english));
        QCOMPARE(card->property("v").toReal(), 1.0); // no turn for a language

        scrollIntoView(find("drawButton"));
        click(find("drawButton"));
        // Compared right after the click, because the old name is due only while the card turns.
        // Further down, faceName has to agree with the card's current name again.
        QCOMPARE(card->property("faceName").toString(), t(english)); // still turning away
        QTRY_COMPARE(card->property("v").toReal(), 0.0);
        QCOMPARE(card->property("faceName").toString(), card->property("name").toString());
    }

    void clearDialogCancelKeepsEverything()
    {
        saveReadings(2);
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(find("clearAllButton"));
        click(find("clearAllButton"));
        QTRY_VERIFY(find("cancelClearButton"));
        click(find("cancelClearButton"));
        // The first dialog must be gone before the button is clicked again, or the second lookup
        // could find the old one and Escape would be tested on nothing new.
        QTRY_VERIFY(!find("cancelClearButton"));
        QCOMPARE(_app->app().history()->count(), 2);

        // Escape counts as no as well.
        click(find("clearAllButton"));
        QTRY_VERIFY(find("cancelClearButton"));
        QTest::keyClick(_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!find("cancelClearButton"));
        QCOMPARE(_app->app().history()->count(), 2);
    }

    void reopenedReadingHasItsOwnPage()
    {
        saveReadings(1);
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(find("readingRow0"));
        click(find("readingRow0"));
        QTRY_VERIFY(find("readingPage"));
        QTRY_VERIFY(!find("pages")->property("busy").toBool()); // the push has finished
        QVERIFY(find("reportButton"));
        QVERIFY(find("shieldCard"));
        click(find("backButton"));
        QTRY_VERIFY(!find("readingPage"));
    }

    // The keys reach every reading: the arrows move, Delete deletes and Undo brings it back.
    void deleteKeyDeletesAndUndoRestores()
    {
        saveReadings(3);
        // A copy of the list of pointers, so later comparisons are about the same reading objects
        // in the same order. An Undo that put back a similar reading, or put it elsewhere, would
        // not match.
        const auto before = _app->app().history()->readings();
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(find("readingRow0"));
        QTRY_VERIFY(find("readingRow0")->hasActiveFocus()); // the shown section takes the keys
        QTest::keyClick(_view.get(), Qt::Key_Down);
        QTRY_VERIFY(find("readingRow1")->hasActiveFocus());
        QTest::keyClick(_view.get(), Qt::Key_Delete);
        QTRY_COMPARE(_app->app().history()->count(), 2);
        // The middle one of three is deleted, so a wrong index shows at either end. The row
        // numbered 1 now holds what was before[2].
        QCOMPARE(_app->app().history()->readings(), (QList<SavedReadingPtr> { before[0], before[2] }));
        // The keys stay in the list, on the reading that took the deleted one's place.
        QTRY_VERIFY(find("readingRow1")->hasActiveFocus());
        QTRY_VERIFY(find("snackAction"));
        click(find("snackAction"));
        QTRY_COMPARE(_app->app().history()->readings(), before);
    }

    // Ctrl+Z undoes a delete or a clear while its message shows, and the message says so; it does
    // nothing once the message has gone or for a message that undoes nothing.
    void ctrlZUndoesWhileTheMessageShows_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("delete") << "delete";
        QTest::newRow("clear") << "clear";
        QTest::newRow("after the message") << "gone";
        QTest::newRow("copied") << "copied";
    }

    void ctrlZUndoesWhileTheMessageShows()
    {
        QFETCH(QString, what);
        saveReadings(3);
        const auto before = _app->app().history()->readings();
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(find("readingRow0"));
        QTRY_VERIFY(find("readingRow0")->hasActiveFocus());
        if (what == "clear") {
            // The clear is done by keyboard throughout, so that the pointer plays no part in where
            // the focus ends up afterwards.
            find("clearAllButton")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(_view.get(), Qt::Key_Return);
            QTRY_VERIFY(find("confirmClearButton"));
            find("confirmClearButton")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(_view.get(), Qt::Key_Return);
            QTRY_COMPARE(_app->app().history()->count(), 0);
            QTRY_VERIFY(!find("confirmClearButton")); // the dialog has gone, with its hold on the keys
        } else if (what == "copied") {
            // The menu belongs to the first row, which has the focus. Copying changes no reading
            // but does show a message, the kind that Ctrl+Z has to leave alone.
            QTest::keyClick(_view.get(), Qt::Key_Menu);
            QTRY_VERIFY(find("menuCopy"));
            find("menuCopy")->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(_view.get(), Qt::Key_Return);
        } else {
            QTest::keyClick(_view.get(), Qt::Key_Delete);
            QTRY_COMPARE(_app->app().history()->count(), 2);
        }
        QTRY_VERIFY(find("snackText"));
        // Taken after the action and before the shortcut, as the list that must stay unchanged in
        // the rows where nothing is undone.
        const auto after = _app->app().history()->readings();
        if (what == "gone") {
            // Dismissed directly rather than left to time out, which keeps the case quick. The
            // reading stays deleted, so there would still be something to bring back.
            _app->app().messages().dismiss();
            QTRY_VERIFY(!find("snackText"));
        } else if (what != "copied") {
            // The message shows its keys beside its Undo.
            QVERIFY(find("snackKeys"));
            // The text is in the platform's own notation for its Undo shortcut, so the expected
            // value is built the same way and not written out.
            QCOMPARE(find("snackKeys")->property("text").toString(),
                QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
        } else {
            QVERIFY(!find("snackKeys"));
        }
        QTest::keyClick(_view.get(), Qt::Key_Z, Qt::ControlModifier);
        if (what == "delete" || what == "clear") {
            QTRY_COMPARE(_app->app().history()->readings(), before);
            QTRY_VERIFY(!find("snackText"));
            // The keys are back on the first reading brought back.
            QTRY_VERIFY(find("readingRow0")->hasActiveFocus());
        } else {
            // A shortcut acts while its key is delivered: had it undone anything, it would show now.
            QCOMPARE(_app->app().history()->readings(), after);
        }
    }

    void swipeDeletesThatEntryAndClearEmpties()
    {
        saveReadings(2);
        _app->app().showSection(ElvaneApp::MyReadings);
        QTRY_VERIFY(find("readingRow0"));
        const auto second = _app->app().history()->readings().at(1);
        // Presses 20 from the row's right edge and moves left in steps, since one jump isn't seen
        // as a drag in the same way. For a distance of 100 the stops are 10, 30, 50, 70 and 90,
        // then the release point, which may lie back at the start.
        const auto swipeLeft = [&](QQuickItem* row, int distance, int releaseAt) {
            const QPoint start = row->mapToScene(QPointF(row->width() - 20, row->height() / 2)).toPoint();
            QTest::mousePress(_view.get(), Qt::LeftButton, {}, start);
            for (int dx = 10; dx <= distance; dx += 20)
                QTest::mouseMove(_view.get(), start - QPoint(dx, 0), 5);
            QTest::mouseMove(_view.get(), start - QPoint(releaseAt, 0), 5);
            QTest::mouseRelease(_view.get(), Qt::LeftButton, {}, start - QPoint(releaseAt, 0));
        };
        // Dragged a quarter out and back: the row slides back and keeps its reading.
        auto* kept = find("readingRow1");
        swipeLeft(kept, int(kept->width() / 4), 0);
        // The row's swipe state is an object of its own, and its position is 0 when the row is
        // closed. Waiting for that means the second swipe doesn't start while this row is still
        // moving.
        auto* swipe = kept->property("swipe").value<QObject*>();
        QTRY_COMPARE(swipe->property("position").toReal(), 0.0);
        QCOMPARE(_app->app().history()->count(), 2);

        auto* row = find("readingRow0");
        // Dragged by its full width and released there, so this time the row counts as swiped
        // away.
        swipeLeft(row, int(row->width()), int(row->width()));
        // The reading that was second is now at the front, so the swiped entry went and not its
        // neighbour.
        QTRY_COMPARE(_app->app().history()->readings().front(), second);
        QCOMPARE(_app->app().history()->count(), 1);

        QTRY_VERIFY(find("clearAllButton"));
        click(find("clearAllButton"));
        QTRY_VERIFY(find("confirmClearButton"));
        click(find("confirmClearButton"));
        QTRY_COMPARE(_app->app().history()->count(), 0);
        QTRY_VERIFY(find("emptyMessage"));
        // With nothing left to clear the button goes too, and the message for an empty list takes
        // over.
        QVERIFY(!find("clearAllButton"));
    }
};

// Generates the main function, with the application object the window needs. The include after it
// is required because a class with Q_OBJECT is defined in a source file, where its generated code
// has to be pulled in by hand.
QTEST_MAIN(TestReadingScreens)
#include "test_reading_screens.moc"
