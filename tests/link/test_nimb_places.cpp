// The placements feed: what start reads, what a refresh takes, the closings of the day, the
// links that open, and how an item is read.

#include "nimb_test_support.h"

#include "i18n/i18n.h"
#include "link/nimb_places.h"
#include "utils/messages.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "test_app.h"

using namespace elvane;
using namespace elvane::testing;

namespace {

// The local server is given its answers under this path, and requestsTo() counts the requests that
// reached it.
const std::string kPath = "/api/v1/apps/placements";

// The arguments are UTC, while the feed counts its days in India at +05:30. Midnight in India is
// therefore 18:30 UTC of the day before.
qint64 utcMs(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC).toMSecsSinceEpoch();
}

// 20:00 UTC on 14 December 2026: already 15 December in India.
const qint64 kEvening = utcMs(2026, 12, 14, 20, 0);

// Order is kept and nothing is filtered, so a comparison with the result checks order and repeated
// ids too.
QStringList idsOf(const QList<NimbPlace>& places)
{
    QStringList ids;
    for (const NimbPlace& place : places)
        ids << place.id;
    return ids;
}

// The lists for the views hold each item in a QVariant. A variant of another type would give a
// default item here, so it would show up as an extra id and not vanish from the comparison.
QStringList idsOf(const QVariantList& places)
{
    QStringList ids;
    for (const QVariant& place : places)
        ids << place.value<NimbPlace>().id;
    return ids;
}

NimbPlace placeFrom(const char* json)
{
    return NimbPlace::from(Json::parse(json));
}

// JSON written with ' for ", for items that hold addresses: moc takes the "//" of an address in a
// raw string for the start of a comment.
std::string quoted(std::string text)
{
    std::replace(text.begin(), text.end(), '\'', '"');
    return text;
}

// Builds nested lists that are complete JSON: deep(3) gives [[[]]]. A refusal can then come only
// from the depth, not from a missing bracket.
std::string deep(int levels)
{
    return std::string(size_t(levels), '[') + std::string(size_t(levels), ']');
}

} // namespace

class TestNimbPlaces : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> _app;

    // Switches loadData off whatever the caller passed. The returned reference ends with the app,
    // at cleanup() or at the next makeApp(). The new app is constructed before the assignment
    // destroys the old one, so a test that restarts must reset _app first.
    TestApp& makeApp(TestAppOptions options = {})
    {
        options.loadData = false;
        _app = std::make_unique<TestApp>(std::move(options));
        return *_app;
    }

    // Starts the feed and waits for the refresh it began.
    static void startAndSettle()
    {
        // start() must come before started(), which gives the task to wait for. Without the wait,
        // a test could compare before the refresh has ended. A failed check leaves only this
        // helper: the test is marked as failed, but its remaining lines still run.
        nimbPlaces().start();
        QVERIFY(finished(nimbPlaces().started()));
    }

private slots:
    void cleanup() { _app.reset(); }

    void listKeepsOnlyObjects_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("ids");
        // A lone object is not taken as a list of one.
        QTest::newRow("an object") << R"({"id":"a"})" << QStringList {};
        QTest::newRow("a text") << R"("a")" << QStringList {};
        QTest::newRow("a number") << "7" << QStringList {};
        QTest::newRow("null") << "null" << QStringList {};
        QTest::newRow("an empty list") << "[]" << QStringList {};
        // Only the outer level is searched: "d" sits in a list inside the list and is dropped with
        // it, while "b" and "c" keep their order.
        QTest::newRow("texts, numbers, lists and objects")
            << R"(["a",{"id":"b"},3,{"id":"c"},[{"id":"d"}],null,true])" << QStringList { "b", "c" };
    }

    void listKeepsOnlyObjects()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, ids);
        QStringList found;
        for (const Json& item : _list(Json::parse(json.toStdString())))
            found << textOf(item["id"]);
        QCOMPARE(found, ids);
    }

    void hexReadsOnlyHashAndSixDigits_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("colour");
        // Two digits make one channel and the case does not matter: 1A is 26, 2b is 43, 3C is 60.
        // Alpha is always full.
        QTest::newRow("mixed case") << R"("#1A2b3C")" << true << QColor(26, 43, 60, 255);
        QTest::newRow("black") << R"("#000000")" << true << QColor(0, 0, 0, 255);
        QTest::newRow("three digits") << R"("#abc")" << false << QColor();
        QTest::newRow("no hash") << R"("1A2b3C")" << false << QColor();
        QTest::newRow("eight digits") << R"("#1A2b3C4D")" << false << QColor();
        QTest::newRow("not hexadecimal") << R"("#1A2b3G")" << false << QColor();
        QTest::newRow("a colour name") << R"("red")" << false << QColor();
        // In the raw string \n is a JSON escape, so the parsed text really ends in a line break. A
        // pattern that ends in $ would accept it, because $ also matches before a final line
        // break.
        QTest::newRow("a line break after") << R"("#1A2b3C\n")" << false << QColor();
        QTest::newRow("a blank before") << R"(" #1A2b3C")" << false << QColor();
        // Six digits, but a JSON number and not a text, so it is no colour.
        QTest::newRow("a number") << "123456" << false << QColor();
        QTest::newRow("null") << "null" << false << QColor();
    }

    void hexReadsOnlyHashAndSixDigits()
    {
        QFETCH(QString, json);
        QFETCH(bool, valid);
        QFETCH(QColor, colour);
        const auto found = _hex(Json::parse(json.toStdString()));
        QCOMPARE(found.has_value(), valid);
        // The optional is read only for valid rows. rgba() compares the four channels as one
        // value.
        if (valid)
            QCOMPARE(found->rgba(), colour.rgba());
    }

    void opensOnlyWebPhoneAndMailLinks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("https") << "https://talven.app/x?a=1"
                               << "https://talven.app/x?a=1";
        QTest::newRow("http") << "http://talven.app/"
                              << "http://talven.app/";
        QTest::newRow("tel") << "tel:+911234567890"
                             << "tel:+911234567890";
        QTest::newRow("mailto") << "mailto:help@talven.app"
                                << "mailto:help@talven.app";
        // Blanks, line breaks and tabs at either end are cut before the address is judged, and the
        // launcher gets the trimmed form.
        QTest::newRow("https with blanks around") << "  https://talven.app/x \n\t"
                                                  << "https://talven.app/x";
        // The scheme is matched without regard to case and handed on in lower case.
        QTest::newRow("scheme in capitals") << "HTTPS://talven.app/"
                                            << "https://talven.app/";
        QTest::newRow("scheme in mixed case") << "MailTo:help@talven.app"
                                              << "mailto:help@talven.app";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("javascript in capitals") << "JavaScript:alert(1)"
                                                << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>"
                              << "";
        QTest::newRow("ftp") << "ftp://talven.app/"
                             << "";
        QTest::newRow("a bare word") << "talven"
                                     << "";
        // An address without a scheme is refused; it is not completed with https.
        QTest::newRow("no scheme") << "//talven.app/x"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blanks only") << "   "
                                     << "";
        // A tab within the address makes it refused. Dropping the tab instead would turn the text
        // into a different address from the one received.
        QTest::newRow("tab inside the scheme") << "ht\ttps://talven.app/"
                                               << "";
        QTest::newRow("line break inside javascript") << "java\nscript:alert(1)"
                                                      << "";
        // The escape ends at the h, which is no hexadecimal digit, so the text is the byte 1
        // followed by the address. Unlike a blank at the start, this character is not trimmed
        // away.
        QTest::newRow("control character before") << "\x01https://talven.app/"
                                                  << "";
        // 7f is the delete character. It stands at the end, where a blank would be trimmed, and
        // still makes the address refused.
        QTest::newRow("control character inside") << "https://talven.app/\x7f"
                                                  << "";
        QTest::newRow("blank inside the scheme") << "java script:alert(1)"
                                                 << "";
        QTest::newRow("blank before the colon") << "https ://talven.app/"
                                                << "";
        // The zero-width space cannot be seen in print, so it is written as an escape. The scheme
        // only looks like https.
        QTest::newRow("zero-width space inside the scheme") << "ht\u200Btps://talven.app/"
                                                            << "";
    }

    void opensOnlyWebPhoneAndMailLinks()
    {
        QFETCH(QString, address);
        QFETCH(QString, opened);
        TestApp& app = makeApp();
        nimbPlaces().open(address);
        // A refused address must not reach the launcher at all, and an accepted one must reach it
        // exactly once.
        QCOMPARE(app.launcher().opened.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(app.launcher().opened.first().toString(), opened);
    }

    // A link that no program takes is told, with its address, instead of doing nothing visible.
    void aLinkNothingOpensIsTold()
    {
        TestApp& app = makeApp();
        Messages& messages = app->messages();
        nimbPlaces().open(QStringLiteral("https://talven.app/"));
        // The launcher of a new TestApp reports success until answer is set to false, so the first
        // link must stay without a message.
        QVERIFY(!messages.showing());
        app.launcher().answer = false;
        nimbPlaces().open(QStringLiteral("tel:+911234567"));
        // Both links are counted: opened records what was handed to the launcher, whether or not a
        // program took it.
        QCOMPARE(app.launcher().opened.size(), 2);
        QVERIFY(messages.showing());
        QCOMPARE(messages.text(), QStringLiteral("No program on this device could open tel:+911234567"));
    }

    void todayIsTheDateInIndia_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("today");
        // 20:00 plus 5:30 is 01:30 of the next day.
        QTest::newRow("20:00 UTC on 14 December") << kEvening << "2026-12-15";
        // 18:29:59.999 plus 5:30 is 23:59:59.999, still the 14th. One millisecond later, in the
        // next row, the date changes.
        QTest::newRow("a moment before midnight in India")
            << utcMs(2026, 12, 14, 18, 29, 59, 999) << "2026-12-14";
        QTest::newRow("midnight in India") << utcMs(2026, 12, 14, 18, 30) << "2026-12-15";
        QTest::newRow("new year in India") << utcMs(2026, 12, 31, 18, 30) << "2027-01-01";
        // Month and day are padded to two digits. Closings are stored in this form and have to
        // match it exactly.
        QTest::newRow("a single-digit month and day") << utcMs(2027, 3, 4, 0, 0) << "2027-03-04";
    }

    void todayIsTheDateInIndia()
    {
        QFETCH(qint64, now);
        QFETCH(QString, today);
        // The clock is fixed by the test, so the result does not depend on the time at which it
        // runs.
        makeApp({ .clockMs = now });
        QCOMPARE(nimbPlaces().today(), today);
    }

    void nothingSavedAndNoNetworkShowsNothing()
    {
        makeApp();
        // No server is given to this app and the refresh must still come to an end, because the
        // helper waits for it.
        startAndSettle();
        QVERIFY(nimbPlaces().items().isEmpty());
        QVERIFY(nimbPlaces().top().isEmpty());
        QVERIFY(nimbPlaces().bottom().isEmpty());
        QVERIFY(!nimbPlaces().hasPopup());
    }

    void startTakesTheSavedFeedOfTheSavedLanguage_data()
    {
        QTest::addColumn<QString>("lang"); // empty: none saved
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("hindi");
        QTest::addColumn<QStringList>("ids");
        const QString en = R"([{"id":"e1","pos":"top"},{"id":"e2","pos":"bottom"}])";
        const QString hi = R"([{"id":"h1","pos":"top"}])";
        QTest::newRow("none saved: English") << "" << en << hi << QStringList { "e1", "e2" };
        QTest::newRow("Hindi saved") << "hi" << en << hi << QStringList { "h1" };
        // A missing Hindi feed is not replaced by the English one; the list stays empty until a
        // refresh brings items.
        QTest::newRow("Hindi saved, only English kept") << "hi" << en << "" << QStringList {};
        // The text breaks off inside the first item. Nothing of it is used, not even the id that
        // could be read.
        QTest::newRow("a broken feed") << "en"
                                       << R"([{"id":"e1")" << hi << QStringList {};
        // A parser that calls itself for each level could run out of stack at 100000 levels, so
        // the saved text has to be refused without going that deep.
        QTest::newRow("a feed nested too deep")
            << "en" << QString::fromStdString(deep(100000)) << hi << QStringList {};
        QTest::newRow("a feed that is no list") << "en"
                                                << R"({"id":"e1","pos":"top"})" << hi << QStringList {};
    }

    void startTakesTheSavedFeedOfTheSavedLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, english);
        QFETCH(QString, hindi);
        QFETCH(QStringList, ids);
        auto preferences = std::make_unique<MemoryPreferences>();
        // An empty column means that the key is never written. The app then meets a missing
        // preference, not one holding an empty text.
        if (!lang.isEmpty())
            preferences->setText("app_lang", lang);
        if (!english.isEmpty())
            preferences->setText(kNimbPlacesKey + "en", english);
        if (!hindi.isEmpty())
            preferences->setText(kNimbPlacesKey + "hi", hindi);
        makeApp({ .preferences = std::move(preferences) });
        startAndSettle();
        QCOMPARE(idsOf(nimbPlaces().items()), ids);
    }

    void onlyTodaysClosingsHide()
    {
        auto preferences = std::make_unique<MemoryPreferences>();
        preferences->setText(kNimbPlacesKey + "en",
            R"([{"id":"today","pos":"top"},{"id":"yesterday","pos":"top"},{"id":"number","pos":"top"},)"
            R"({"id":"blank","pos":"top"},{"id":"never","pos":"top"}])");
        preferences->setText(kNimbPlacesClosedKey + "today", "2026-12-15");
        preferences->setText(kNimbPlacesClosedKey + "yesterday", "2026-12-14");
        // The right date as a number does not count, since a closing is stored as text.
        preferences->setInteger(kNimbPlacesClosedKey + "number", 20261215);
        // The date is compared exactly: with a blank at the end it is not today's, and the item
        // stays visible.
        preferences->setText(kNimbPlacesClosedKey + "blank", "2026-12-15 ");
        makeApp({ .preferences = std::move(preferences), .clockMs = kEvening });
        startAndSettle();
        // Only the closing that counts today is in the set; the old and malformed ones are left
        // out. The inner parentheses keep the macro from splitting its arguments at commas within
        // the braces.
        QCOMPARE(nimbPlaces().closed(), (QSet<QString> { "today" }));
        QCOMPARE(idsOf(nimbPlaces().top()), (QStringList { "yesterday", "number", "blank", "never" }));
    }

    void closingHidesTheItemUntilTheNextDaysStart_data()
    {
        QTest::addColumn<qint64>("restartAt");
        QTest::addColumn<QStringList>("shownAfterRestart");
        // 18:29 UTC is 23:59 in India, the last minute of the day on which the item was closed.
        QTest::newRow("the same day") << utcMs(2026, 12, 15, 18, 29) << QStringList { "y" };
        // 18:30 UTC is midnight in India. The date is now the 16th, the stored closing says the
        // 15th, and "x" shows again.
        QTest::newRow("the next day") << utcMs(2026, 12, 15, 18, 30) << QStringList { "x", "y" };
    }

    void closingHidesTheItemUntilTheNextDaysStart()
    {
        QFETCH(qint64, restartAt);
        QFETCH(QStringList, shownAfterRestart);
        QTemporaryDir folder;
        const QString file = folder.filePath("preferences.json");
        {
            // Preferences in a file, because the second app has to read what the first one stored.
            // Preferences in memory would go with the first app.
            auto preferences = std::make_unique<JsonFilePreferences>(file);
            // The first id has blanks around it and is trimmed to "x" when read. It then equals
            // the id of the pop-up, so one close has to hide both.
            preferences->setText(kNimbPlacesKey + "en",
                R"([{"id":" x ","pos":"top"},{"id":"y","pos":"top"},{"id":"x","pos":"popup"}])");
            makeApp({ .preferences = std::move(preferences), .clockMs = kEvening });
        }
        startAndSettle();
        QVERIFY(nimbPlaces().hasPopup());
        // The spies are made after the start has settled, so they count only what close() causes.
        QSignalSpy closed(&nimbPlaces(), &NimbPlaces::closedChanged);
        QSignalSpy shown(&nimbPlaces(), &NimbPlaces::shownChanged);
        nimbPlaces().close("x");
        QCOMPARE(closed.size(), 1);
        // One signal covers the whole change, although the strip and the pop-up both lose an item.
        QCOMPARE(shown.size(), 1);
        // Every item with that id goes, in the strip and in the pop-up alike.
        QCOMPARE(idsOf(nimbPlaces().top()), QStringList { "y" });
        QVERIFY(!nimbPlaces().hasPopup());
        // The stored date is India's: at kEvening it is the 15th there while UTC still has the
        // 14th.
        QCOMPARE(_app->app().preferences().text(kNimbPlacesClosedKey + "x"),
            std::optional(QStringLiteral("2026-12-15")));
        // Closing it again changes nothing the views see.
        nimbPlaces().close("x");
        QCOMPARE(closed.size(), 1);

        // Ends the first app before the second opens the same file; makeApp() alone would have
        // both alive for a moment.
        _app.reset();
        makeApp({ .preferences = std::make_unique<JsonFilePreferences>(file), .clockMs = restartAt });
        startAndSettle();
        QCOMPARE(idsOf(nimbPlaces().top()), shownAfterRestart);
    }

    void aClosingThatCannotBeStoredStillHides()
    {
        auto preferences = std::make_unique<MemoryPreferences>();
        preferences->setText(kNimbPlacesKey + "en", R"([{"id":"x","pos":"bottom"}])");
        // Set after the feed is stored, since from here on writes fail, the one made by close()
        // included.
        preferences->failWrites = true;
        TestApp& app = makeApp({ .preferences = std::move(preferences) });
        startAndSettle();
        nimbPlaces().close("x");
        QVERIFY(nimbPlaces().bottom().isEmpty());
        // The preferences were moved into the app, so they are reached through it. The item is
        // hidden although no closing was stored, so the hiding cannot depend on reading the
        // preference back.
        QCOMPARE(app.memory()->text(kNimbPlacesClosedKey + "x"), std::nullopt);
    }

    void popUpsShowOneAtATimeInFeedOrder()
    {
        auto preferences = std::make_unique<MemoryPreferences>();
        preferences->setText(kNimbPlacesKey + "en",
            R"([{"id":"p1","pos":"popup"},{"id":"t","pos":"top"},{"id":"p2","pos":"popup"}])");
        makeApp({ .preferences = std::move(preferences) });
        startAndSettle();
        // popup() gives the first pop-up that is not closed. Closing "p1" moves on to "p2" at
        // once, without a restart, and the top item between them in the feed is not touched.
        QCOMPARE(nimbPlaces().popup().id, QStringLiteral("p1"));
        nimbPlaces().close("p1");
        QCOMPARE(nimbPlaces().popup().id, QStringLiteral("p2"));
        nimbPlaces().close("p2");
        QVERIFY(!nimbPlaces().hasPopup());
        QCOMPARE(idsOf(nimbPlaces().top()), QStringList { "t" });
    }

    void positionDecidesWhereAnItemShows_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("bottom");
        QTest::addColumn<QString>("popup");
        QTest::newRow("a top item only")
            << R"([{"id":"a","pos":"top"}])" << QStringList { "a" } << QStringList {} << "";
        // Each list keeps the order of the feed: "b2" comes before "b1" because it was received
        // first, not by its name.
        QTest::newRow("feed order kept")
            << R"([{"id":"b2","pos":"bottom"},{"id":"t1","pos":"top"},{"id":"b1","pos":"bottom"},{"id":"t2","pos":"top"}])"
            << QStringList { "t1", "t2" } << QStringList { "b2", "b1" } << "";
        // The position must be exactly "top", "bottom" or "popup". A blank in front, capitals, a
        // number and a missing member all leave the item out of every list.
        QTest::newRow("other positions never shown")
            << R"([{"id":"a","pos":"side"},{"id":"b"},{"id":"c","pos":" top"},{"id":"d","pos":"TOP"},{"id":"e","pos":1}])"
            << QStringList {} << QStringList {} << "";
        QTest::newRow("a pop-up without a type")
            << R"([{"id":"p","pos":"popup"}])" << QStringList {} << QStringList {} << "p";
    }

    void positionDecidesWhereAnItemShows()
    {
        QFETCH(QString, feed);
        QFETCH(QStringList, top);
        QFETCH(QStringList, bottom);
        QFETCH(QString, popup);
        QList<NimbPlace> items;
        for (const Json& item : _list(Json::parse(feed.toStdString())))
            items << NimbPlace::from(item);
        // Called directly on a list, so this test needs no app, no preferences and no clock.
        const NimbPlacesShown shown = nimbPlacesShown(items, {});
        QCOMPARE(idsOf(shown.top), top);
        QCOMPARE(idsOf(shown.bottom), bottom);
        // first() needs a list with an element, so a feed without pop-ups is compared as an empty
        // id.
        QCOMPARE(shown.popups.isEmpty() ? QString() : shown.popups.first().id, popup);
    }

    void refreshAsksForTheLanguageAndKeepsTheFeed()
    {
        LocalFamily family;
        QVERIFY(family.started);
        // The list holds a text between two objects, so the items shown and the value saved have
        // to differ.
        const std::string items
            = R"([{"id":"n1","pos":"top","title":"नमस्ते"},"junk",{"id":"n2","pos":"bottom"}])";
        family.server->setAnswer(kPath, answerWith(R"({"ok":true,"items":)" + items + "}"));
        auto preferences = std::make_unique<MemoryPreferences>();
        preferences->setText("app_lang", "mr");
        TestApp& app = makeApp({ .preferences = std::move(preferences), .familyApi = family.makeApi() });
        // Made before start(), so the count below covers both reading the saved feed and the
        // refresh. With nothing saved, only the refresh changes the items.
        QSignalSpy changed(&nimbPlaces(), &NimbPlaces::itemsChanged);
        startAndSettle();
        const auto requests = family.server->requestsTo(kPath);
        QCOMPARE(requests.size(), size_t(1));
        using Items = std::vector<std::pair<std::string, std::string>>;
        // The order counts in this comparison: first the app, then the language that was saved
        // before the start.
        QCOMPARE(requests[0].queryItems, (Items { { "app", "elvane" }, { "lang", "mr" } }));
        QCOMPARE(idsOf(nimbPlaces().items()), (QStringList { "n1", "n2" }));
        QCOMPARE(nimbPlaces().items().first().title, QStringLiteral("नमस्ते"));
        QCOMPARE(changed.size(), 1);
        // The "items" value as received, the element that is no item too.
        const auto saved = app.memory()->text(kNimbPlacesKey + "mr");
        QVERIFY(saved);
        // Both sides are parsed, so spacing may differ. The elements and their order may not.
        QVERIFY(Json::parse(saved->toStdString()) == Json::parse(items));
    }

    void anAnswerThatIsNotOkChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("notUtf8");
        const QByteArray good = R"({"ok":true,"items":[{"id":"new","pos":"top"}]})";
        // The body is the good one, so the status alone has to make the answer refused.
        QTest::newRow("status 500") << good << 500 << false;
        QTest::newRow("status 304") << good << 304 << false;
        QTest::newRow("ok false") << QByteArray(R"({"ok":false,"items":[{"id":"new"}]})") << 0 << false;
        // Only the JSON value true counts as ok. The text "true" here and the number 1 in the next
        // row are both refused.
        QTest::newRow("ok as text") << QByteArray(R"({"ok":"true","items":[{"id":"new"}]})") << 0 << false;
        QTest::newRow("ok as 1") << QByteArray(R"({"ok":1,"items":[{"id":"new"}]})") << 0 << false;
        QTest::newRow("no ok") << QByteArray(R"({"items":[{"id":"new"}]})") << 0 << false;
        QTest::newRow("a list") << QByteArray(R"([{"ok":true,"items":[]}])") << 0 << false;
        QTest::newRow("not JSON") << QByteArray(R"({"ok":true,"items":[)") << 0 << false;
        QTest::newRow("not UTF-8") << good << 0 << true;
        // Complete JSON with ok set to true, so only the depth speaks against it. If it were
        // accepted, it would be a list without objects and would empty the feed.
        QTest::newRow("nested too deep")
            << QByteArray(R"({"ok":true,"items":)") + QByteArray::fromStdString(deep(200)) + "}" << 0
            << false;
        QByteArray large = good;
        // The padding goes in after the opening brace, so the body stays valid JSON and only its
        // size is wrong: 1100 * 1024 is 1126400 bytes, more than one MiB.
        large.insert(1, "\"pad\":\"" + QByteArray(1100 * 1024, 'x') + "\",");
        QTest::newRow("too large") << large << 0 << false;
    }

    void anAnswerThatIsNotOkChangesNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, notUtf8);
        LocalFamily family;
        QVERIFY(family.started);
        auto answer = answerWith(body.toStdString(), status);
        if (notUtf8)
            answer.fault = tools::BodyFault::NotUtf8;
        family.server->setAnswer(kPath, answer);
        const QString old = R"([{"id":"old","pos":"top"}])";
        auto preferences = std::make_unique<MemoryPreferences>();
        preferences->setText(kNimbPlacesKey + "en", old);
        TestApp& app = makeApp({ .preferences = std::move(preferences), .familyApi = family.makeApi() });
        startAndSettle();
        // Shows that the answer was really fetched, and fetched once. Without this check the old
        // feed would also remain if no request had been sent.
        QCOMPARE(family.server->requestsTo(kPath).size(), size_t(1));
        QCOMPARE(idsOf(nimbPlaces().items()), QStringList { "old" });
        // The saved text must be the same character for character: a refused answer neither
        // replaces nor rewrites it.
        QCOMPARE(app.memory()->text(kNimbPlacesKey + "en"), std::optional(old));
    }

    void startRunsOncePerProcessAndKeepsItsLanguage()
    {
        LocalFamily family;
        QVERIFY(family.started);
        family.server->setAnswer(kPath, answerWith(R"({"ok":true,"items":[{"id":"en1","pos":"top"}]})"));
        // No language is saved here, so the request asks for "en".
        makeApp({ .familyApi = family.makeApi() });
        startAndSettle();
        setLang("hi");
        // The second start must send nothing, neither again in English nor for the Hindi set just
        // before.
        startAndSettle();
        // The language chosen while the app runs changes the feed from the next start on.
        const auto requests = family.server->requestsTo(kPath);
        QCOMPARE(requests.size(), size_t(1));
        // The language is the last query item, after the app.
        QCOMPARE(requests[0].queryItems.back().second, std::string("en"));
        QCOMPARE(idsOf(nimbPlaces().items()), QStringList { "en1" });
    }

    void theAppMayEndBeforeTheAnswer()
    {
        LocalFamily family;
        QVERIFY(family.started);
        auto slow = answerWith(R"({"ok":true,"items":[{"id":"late","pos":"top"}]})");
        // The delay keeps the answer open while the app is being destroyed below.
        slow.delayMs = 300;
        family.server->setAnswer(kPath, slow);
        makeApp({ .familyApi = family.makeApi() });
        // Started without waiting, since the refresh has to be under way when the app goes.
        nimbPlaces().start();
        _app.reset();
        // The answer arrives for an app that is gone; nothing may touch it.
        QTRY_COMPARE_WITH_TIMEOUT(family.server->requestsTo(kPath).size(), size_t(1), 10000);
        // Lets events that are already queued run now, so that a late continuation would do its
        // harm inside this test and not in a later one.
        QTest::qWait(0);
        // A new app has to begin empty: the item "late" belonged to the one before it.
        makeApp();
        QVERIFY(nimbPlaces().items().isEmpty());
    }

    void itemColours_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("coloured");
        QTest::addColumn<QColor>("bg1");
        QTest::addColumn<QColor>("bg2");
        QTest::addColumn<QColor>("foreground");
        const QColor a(0x10, 0x20, 0x30), b(0x40, 0x50, 0x60), c(0xFF, 0xEE, 0x00);
        QTest::newRow("both ends and a colour")
            << R"({"bg1":"#102030","bg2":"#405060","color":"#FFEE00"})" << true << a << b << c;
        // A colour name is not accepted, so the white expected here is the default for an item
        // with its own background, not the value read from the feed.
        QTest::newRow("an invalid color: white")
            << R"({"bg1":"#102030","bg2":"#405060","color":"white"})" << true << a << b << QColor(Qt::white);
        // "#4050" has four digits and is invalid. The first colour then stands at both ends, which
        // gives an even background.
        QTest::newRow("no second colour: the first twice")
            << R"({"bg1":"#102030","bg2":"#4050"})" << true << a << a << QColor(Qt::white);
        // _hex alone refuses a blank in front, so the item's text has to be trimmed before it is
        // read as a colour.
        QTest::newRow("blanks around are trimmed")
            << R"({"bg1":" #102030 "})" << true << a << a << QColor(Qt::white);
        // Without a valid bg1 the text colour is dropped too, so a foreground from the feed is
        // never paired with the theme's background.
        QTest::newRow("only a color: the theme's")
            << R"({"color":"#FFEE00"})" << false << QColor() << QColor() << QColor();
        // A valid bg2 does not stand in for bg1: the item loses all three colours.
        QTest::newRow("an invalid first colour") << R"({"bg1":"#123","bg2":"#405060","color":"#FFEE00"})"
                                                 << false << QColor() << QColor() << QColor();
    }

    void itemColours()
    {
        QFETCH(QString, item);
        QFETCH(bool, coloured);
        QFETCH(QColor, bg1);
        QFETCH(QColor, bg2);
        QFETCH(QColor, foreground);
        const NimbPlace place = placeFrom(item.toUtf8().constData());
        QCOMPARE(place.coloured, coloured);
        QCOMPARE(place.bg1, bg1);
        QCOMPARE(place.bg2, bg2);
        QCOMPARE(place.foreground, foreground);
    }

    void itemMembersAreReadAsText_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pos");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        // id, type and title are trimmed but pos is not. The blank in " top" therefore stays, and
        // such an item matches no position.
        QTest::newRow("texts trimmed, pos as stored")
            << R"({"id":" a ","pos":" top","type":" image ","title":"  Hi  "})"
            << "a"
            << " top"
            << "image"
            << "Hi";
        // The id becomes the text "7", so items with a number for an id can be compared and closed
        // like the others. A missing type gives "notice".
        QTest::newRow("numbers as their spelling") << R"({"id":7,"title":1.5})"
                                                   << "7"
                                                   << ""
                                                   << "notice"
                                                   << "1.5";
        // JSON null must become an empty text, not the word "null".
        QTest::newRow("null as empty") << R"({"id":null,"title":null})"
                                       << ""
                                       << ""
                                       << "notice"
                                       << "";
        QTest::newRow("slider drawn as cards") << R"({"type":"slider"})"
                                               << ""
                                               << ""
                                               << "cards"
                                               << "";
        // Types are matched exactly, so "IMAGE" is as unknown as "banner" in the next row.
        QTest::newRow("a type in capitals is a notice") << R"({"type":"IMAGE"})"
                                                        << ""
                                                        << ""
                                                        << "notice"
                                                        << "";
        QTest::newRow("an unknown type is a notice") << R"({"type":"banner"})"
                                                     << ""
                                                     << ""
                                                     << "notice"
                                                     << "";
        // The title is neither stripped nor escaped when read. Whatever draws it has to treat it
        // as plain text.
        QTest::newRow("markup kept as text") << R"({"title":"<b>x</b>"})"
                                             << ""
                                             << ""
                                             << "notice"
                                             << "<b>x</b>";
    }

    void itemMembersAreReadAsText()
    {
        QFETCH(QString, item);
        QFETCH(QString, id);
        QFETCH(QString, pos);
        QFETCH(QString, kind);
        QFETCH(QString, title);
        const NimbPlace place = placeFrom(item.toUtf8().constData());
        QCOMPARE(place.id, id);
        QCOMPARE(place.pos, pos);
        QCOMPARE(place.kind, kind);
        QCOMPARE(place.title, title);
    }

    void buttonsWithoutALabelAreSkipped()
    {
        const NimbPlace place = NimbPlace::from(
            Json::parse(quoted("{'type':'buttons','items':["
                               "{'label':'Join','kind':'ghost','url':'https://talven.app/'},"
                               "{'label':'','url':'https://talven.app/empty'}, 'junk',"
                               "{'url':'https://talven.app/none'}]}")));
        // Of four elements one is left: an empty label, a missing label and an element that is no
        // object are each dropped.
        QCOMPARE(place.entries.size(), 1);
        const auto entry = place.entries.first().value<NimbPlaceEntry>();
        QCOMPARE(entry.label, QStringLiteral("Join"));
        QVERIFY(entry.ghost);
    }

    void cardsKeepEveryObjectEntry()
    {
        const NimbPlace place = NimbPlace::from(
            Json::parse(quoted("{'type':'cards','items':["
                               "{'title':'A','img':'https://talven.app/a.png','kind':'Ghost'},"
                               "{'title':'B','img':'file:///etc/b.png'}, {'icon':'🌙'}, 5]}")));
        // Unlike a button, a card needs no label or title: the entry with nothing but an icon
        // stays. Only the 5, which is no object, is dropped.
        QCOMPARE(place.entries.size(), 3);
        const auto a = place.entries[0].value<NimbPlaceEntry>();
        const auto b = place.entries[1].value<NimbPlaceEntry>();
        const auto c = place.entries[2].value<NimbPlaceEntry>();
        QCOMPARE(a.picture, QUrl("https://talven.app/a.png"));
        QVERIFY(!a.ghost); // only "ghost" exactly
        // A picture that may not be loaded is a picture that fails: no icon, no text in its place.
        QVERIFY(b.hasImage);
        // hasImage says that the feed named a picture, and picture says what may be loaded. Here
        // the two differ, because a file address is refused.
        QVERIFY(b.picture.isEmpty());
        QVERIFY(!c.hasImage);
        QCOMPARE(c.icon, QStringLiteral("🌙"));
    }

    void picturesLoadOnlyOverHttp_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QUrl>("picture");
        QTest::newRow("https") << "https://talven.app/a.png" << QUrl("https://talven.app/a.png");
        QTest::newRow("http in capitals") << "HTTP://talven.app/a.png" << QUrl("http://talven.app/a.png");
        QTest::newRow("file") << "file:///usr/share/icons/a.png" << QUrl();
        // Addresses inside the program are refused like files: qrc: names a built-in resource, and
        // in Qt Quick image: names an image provider.
        QTest::newRow("resource") << "qrc:/Elvane/a.png" << QUrl();
        QTest::newRow("resource without scheme") << ":/Elvane/a.png" << QUrl();
        QTest::newRow("image provider") << "image://provider/a" << QUrl();
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << QUrl();
        QTest::newRow("no scheme") << "//talven.app/a.png" << QUrl();
        // A relative path has no scheme to check, and what it loads would depend on the place it
        // is resolved against.
        QTest::newRow("a relative path") << "a.png" << QUrl();
        QTest::newRow("empty") << "" << QUrl();
    }

    void picturesLoadOnlyOverHttp()
    {
        QFETCH(QString, src);
        QFETCH(QUrl, picture);
        // Pairs that begin with a text make a JSON object. It is built here and not parsed, so the
        // address needs no escaping.
        const Json item = { { "type", "image" }, { "src", src.toStdString() } };
        QCOMPARE(NimbPlace::from(item).picture, picture);
    }

    void countdownText_data()
    {
        QTest::addColumn<QString>("until");
        QTest::addColumn<QString>("after");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("text");
        // 12:00 in India on 24 December 2026.
        const qint64 noon = utcMs(2026, 12, 24, 6, 30);
        // The target is 24 hours and 5 minutes ahead. The hours are written even when they are 0,
        // because days stand before them.
        QTest::newRow("1 day, 0 hours, 5 minutes") << "2026-12-25T12:05"
                                                   << "Done" << noon << "1d 0h 5m";
        QTest::newRow("1 day, 2 hours, 3 minutes") << "2026-12-25T14:03"
                                                   << "Done" << noon << "1d 2h 3m";
        QTest::newRow("5 hours") << "2026-12-24T17:00"
                                 << "Done" << noon << "5h 0m";
        QTest::newRow("3 days") << "2026-12-27T12:00"
                                << "Done" << noon << "3d 0h 0m";
        // Whole minutes are counted and the rest is cut off, so 59 seconds show as 0 minutes and
        // are not rounded up to 1.
        QTest::newRow("59 seconds") << "2026-12-24T12:00"
                                    << "Done" << noon - 59000 << "0h 0m";
        QTest::newRow("a millisecond before") << "2026-12-24T12:00"
                                              << "Done" << noon - 1 << "0h 0m";
        // The after text begins at the target itself, when nothing is left; one millisecond
        // earlier the row above still counts.
        QTest::newRow("the target itself") << "2026-12-24T12:00"
                                           << "Done" << noon << "Done";
        QTest::newRow("a minute past") << "2026-12-24T11:59"
                                       << "Happy new year!" << noon << "Happy new year!";
        // 06:35 UTC is 12:05 in India, the same moment as in the first row, so the text is the
        // same.
        QTest::newRow("with its own offset") << "2026-12-25T06:35:00Z"
                                             << "Done" << noon << "1d 0h 5m";
        // 08:35 at +02:00 is 06:35 UTC, again the moment of the first row. An offset in the text
        // takes the place of India's.
        QTest::newRow("with another offset") << "2026-12-25T08:35:00+02:00"
                                             << "Done" << noon << "1d 0h 5m";
        // A time with only the hour is read as 18:00 in India, six hours after noon.
        QTest::newRow("to the hour in India") << "2026-12-24T18"
                                              << "Done" << noon << "6h 0m";
        QTest::newRow("unreadable") << "soon"
                                    << "Done" << noon << "Done";
        // A day that does not exist is unreadable; it does not roll over into March.
        QTest::newRow("no such day") << "2026-02-30T10:00"
                                     << "Done" << noon << "Done";
        QTest::newRow("unreadable, empty after") << "soon"
                                                 << "" << noon << "";
        QTest::newRow("empty") << ""
                               << "Done" << noon << "Done";
    }

    void countdownText()
    {
        QFETCH(QString, until);
        QFETCH(QString, after);
        QFETCH(qint64, now);
        QFETCH(QString, text);
        // The current time is an argument, so neither an app nor a clock is needed.
        QCOMPARE(nimbCountdownText(until, after, now), text);
    }

    // The line is drawn again every half minute, and at the target itself, so that its after
    // text comes at the deadline rather than up to a tick late.
    void countdownWaitsAtMostUntilTheTarget_data()
    {
        QTest::addColumn<QString>("until");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("wait");
        const qint64 noon = utcMs(2026, 12, 24, 6, 30);
        QTest::newRow("a day ahead") << "2026-12-25T12:00" << noon << qint64(30000);
        // The target is nearer than the 30 seconds of a tick, so the wait is the 12 seconds that
        // are left.
        QTest::newRow("12 seconds ahead") << "2026-12-24T12:00" << noon - 12000 << qint64(12000);
        QTest::newRow("a millisecond ahead") << "2026-12-24T12:00" << noon - 1 << qint64(1);
        // Nothing is left here, but the wait is a full tick. A wait of 0 would have the line drawn
        // again without a pause.
        QTest::newRow("at the target") << "2026-12-24T12:00" << noon << qint64(30000);
        QTest::newRow("past") << "2026-12-24T11:00" << noon << qint64(30000);
        QTest::newRow("unreadable") << "soon" << noon << qint64(30000);
    }

    void countdownWaitsAtMostUntilTheTarget()
    {
        QFETCH(QString, until);
        QFETCH(qint64, now);
        QFETCH(qint64, wait);
        QCOMPARE(nimbCountdownWait(until, now), wait);
    }

    void countdownWithoutOffsetIsLocalTime()
    {
        // Seconds make the India form unreadable ("…:00:00:00+05:30"), so the text is read alone.
        const QDateTime local(QDate(2026, 12, 25), QTime(12, 5), Qt::LocalTime);
        // The expected value is built in the device's own time zone, so the comparison holds
        // wherever the test runs.
        QCOMPARE(nimbCountdownTarget("2026-12-25T12:05:00"), std::optional(local));
        // One calendar day back at the same local time is 24 hours if the clocks do not change
        // between these two dates, hence one day and nothing more.
        QCOMPARE(nimbCountdownText("2026-12-25T12:05:00", "", local.addDays(-1).toMSecsSinceEpoch()),
            QStringLiteral("1d 0h 0m"));
    }
};

// Runs the tests without a GUI application; QColor and QUrl need none. The class has Q_OBJECT in a
// .cpp file, so the moc output is included after it.
QTEST_GUILESS_MAIN(TestNimbPlaces)
#include "test_nimb_places.moc"
