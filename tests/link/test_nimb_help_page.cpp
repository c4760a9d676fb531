// The help page: its search and ordering rules, its state against a local family server
// (topics, questions, tickets), and the page itself as a user drives it in the app's window.

#include "json_compare.h"
#include "nimb_test_support.h"
#include "quick_support.h"
#include "test_app.h"

#include "link/nimb_family.h"
#include "link/nimb_help_page.h"
#include "utils/messages.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Runs the help page's logic and its QML view against a family server on this machine, so a
// request and its answer travel through the real client code. Before each test and data row,
// init() starts a fresh server and then an app whose API comes from it; cleanup() takes them down
// in reverse. The tests work at three levels: free functions for search and contact rules, a
// NimbHelpPageState without a window, and the whole page driven by clicks and keys. Server answers
// and time-outs are set before the call that uses them, because loading starts as soon as a state
// is made. The waiting checks turn the event loop until the answer has arrived.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

namespace {

// These texts are compared letter for letter with what the page shows, so a changed wording must
// be changed here too. This one ends without a blank: the tests append " 1000" or " 57" as the
// ticket number.
const QString kThanks = QStringLiteral("Thank you — we will reply on your phone or email. Ticket no.");
const QString kMissing = QStringLiteral("Please write your message and a phone number or email.");
const QString kNoInternet = QStringLiteral("No internet — showing the help saved on this device.");
const QString kCouldNotLoad
    = QStringLiteral("Could not load the latest help — showing the help saved on this device.");
// Used when the question never reached a server; kNoAnswer below is for one that was reached but
// gave nothing usable.
const QString kNotSent = QStringLiteral("No internet — the question could not be sent.");
const QString kNoAnswer = QStringLiteral("No answer came — please try again.");
const QString kTooMany = QStringLiteral("Too many requests — please try again later.");
const QString kCouldNotSend = QStringLiteral("Could not send — please try again.");
const QString kBadContact
    = QStringLiteral("“Phone or email”: write a phone number (at least 7 digits) or an email address.");

// Three topics whose words sit in different members.
QList<NimbHelpTopic> fixtureTopics()
{
    // The "hidden" words sit in tips, flow and who, so a search that began to look there would
    // turn up "tarot" where no topic is expected. "Tarot" occurs both in the first topic's title
    // and in the last one's summary, which gives one word with two matches.
    const Json topics = Json::parse(R"([
        {"id": "tarot", "title": "Tarot", "summary": "Draw three cards", "tags": ["card reading"],
         "tips": ["hidden tipword"], "flow": ["hidden flowword"], "who": "hidden whoword"},
        {"id": "ramal", "title": "Ramal", "purpose": "Classical geomancy", "steps": ["Cast the chart"]},
        {"id": "apps", "title": "TALVEN apps", "summary": "Connect your Tarot and Ramal apps"}
    ])");
    QList<NimbHelpTopic> read;
    for (const auto& topic : topics)
        read << NimbHelpTopic::fromJson(topic);
    return read;
}

QStringList idsOf(const QList<NimbHelpTopic>& topics)
{
    QStringList ids;
    for (const auto& topic : topics)
        ids << topic.id;
    return ids;
}

// Reads the ids back out of the model row by row, so a comparison checks the order shown as well
// as the set of topics.
QStringList rowIds(GadgetListModel& model)
{
    QStringList ids;
    for (int i = 0; i < model.count(); ++i)
        ids << model.at<NimbHelpTopicRow>(i).topic.id;
    return ids;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so no row sees
// another's server, tickets or saved help. A function ending in _data supplies the rows for the
// test of the same name.
class TestNimbHelpPage : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalFamily> _family;
    std::unique_ptr<TestApp> _app;
    std::unique_ptr<QQuickView> _view;

    tools::FamilyServer& server() { return *_family->server; }
    Messages& messages() { return _app->app().messages(); }
    // The cast is to a reference, so it throws std::bad_cast if the app was built with another
    // kind of API. It relies on init() passing in the one from makeApi().
    TrustingNimbApi& api() { return dynamic_cast<TrustingNimbApi&>((*_app)->family().api()); }

    // A page's state on the test's app, as the page makes it: loading at once.
    std::unique_ptr<NimbHelpPageState> newState()
    {
        // The app is set before load(), which reads the saved topics and starts the request. On
        // return the saved topics are in the model and the refresh is still under way, as no event
        // loop has run in between.
        auto state = std::make_unique<NimbHelpPageState>();
        state->setApp(&_app->app());
        state->load();
        return state;
    }

    // The same once the server's topics are in, or have failed.
    std::unique_ptr<NimbHelpPageState> loadedState()
    {
        // Waits at most 10 seconds. On a time-out it warns and still returns the state, so a test
        // that needs fresh topics finds out through its own checks.
        auto state = newState();
        if (!QTest::qWaitFor([&] { return !state->refreshing(); }, 10000))
            qWarning("the topics never came");
        return state;
    }

    // Gives null when no such item exists at the moment, which the tests use to check that
    // something is not shown. Look items up again after the page has changed, since rows and
    // messages come and go.
    QQuickItem* find(const QString& name) { return findItem(_view->contentItem(), name); }

    // A null item records a failure and returns from this helper alone; the calling test carries
    // on with its next line.
    void click(QQuickItem* item)
    {
        QVERIFY(item);
        clickItem(_view.get(), item);
    }

    // Sends key presses to the window, so the text lands in whichever item has the focus: click or
    // focus the field first. Each character goes through Latin-1, where one outside that set
    // becomes a null character, so keep typed texts to plain letters, digits and signs.
    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(_view.get(), c.toLatin1());
    }

    // The help page open in the app's window, its fresh topics shown.
    void openPage(QSize size = QSize(1000, 900))
    {
        // Each wait guards the next step: the button must exist before the click, the page before
        // its state is looked up, and the push must end before items are clicked at their final
        // places. The last wait, for a second card, shows that the fresh topics have been laid out
        // and not just received.
        _view = openAppWindow(size);
        QVERIFY2(_view->status() == QQuickView::Ready, qPrintable(_view->errors().value(0).toString()));
        QTRY_VERIFY(find("nimbHelpButton"));
        click(find("nimbHelpButton"));
        QTRY_VERIFY(find("nimbHelpPage"));
        QTRY_VERIFY(!find("pages")->property("busy").toBool()); // the push has finished
        // The state is found as a QObject child of the page, so it lives no longer than the page
        // does.
        auto* state = find("nimbHelpPage")->findChild<NimbHelpPageState*>();
        QVERIFY(state);
        QTRY_VERIFY(!state->refreshing());
        QTRY_VERIFY(find("topicCard1"));
    }

    // An absent card gives an empty title instead of a crash, so a waiting comparison can keep
    // asking while the list is being rebuilt.
    QString topicTitle(int row)
    {
        auto* card = find(QStringLiteral("topicCard%1").arg(row));
        return card ? findItem(card, "topicTitle")->property("text").toString() : QString();
    }

private slots:
    void init()
    {
        // The server comes first because the app's API is made from it, and it must have started
        // before anything asks it for topics.
        _family = std::make_unique<LocalFamily>(false, QStringLiteral(NIMB_SAMPLE_DIR));
        QVERIFY(_family->started);
        TestAppOptions options;
        options.familyApi = _family->makeApi();
        _app = std::make_unique<TestApp>(std::move(options));
    }

    void cleanup()
    {
        // The reverse of how they were built: the window shows the app's objects, and the app's
        // API talks to the server, so each goes before what it depends on.
        _view.reset();
        _app.reset();
        _family.reset();
    }

    void searchWordsAreTheLowerCasedPiecesBetweenBlanks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("blanks around tarot and CARD") << "  tarot   CARD " << QStringList { "tarot", "card" };
        QTest::newRow("tabs, new lines and wide blanks")
            << "Tarot\t\ncard\u00A0spread\u3000x" << QStringList { "tarot", "card", "spread", "x" };
        QTest::newRow("only blanks") << " \t " << QStringList {};
        QTest::newRow("empty") << "" << QStringList {};
    }

    void searchWordsAreTheLowerCasedPiecesBetweenBlanks()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, words);
        QCOMPARE(nimbHelpSearchWords(query), words);
    }

    void shownTopicsMatchEveryWordInTheSearchedMembers_data()
    {
        // The fixture's own order is tarot, ramal, apps, and the expected ids are in the order
        // shown, so these rows fix the ordering as well as the filter.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("focus"); // "-" for none
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("no query") << ""
                                  << "-" << QStringList { "tarot", "ramal", "apps" };
        QTest::newRow("only blanks") << "   "
                                     << "-" << QStringList { "tarot", "ramal", "apps" };
        QTest::newRow("tarot and CARD with blanks") << "  tarot   CARD "
                                                    << "-" << QStringList { "tarot" };
        // "apps" has "Tarot" in its summary but no "card" anywhere, so the second word rules it
        // out.
        QTest::newRow("words in any order") << "card tarot"
                                            << "-" << QStringList { "tarot" };
        QTest::newRow("a word from two topics") << "tarot"
                                                << "-" << QStringList { "tarot", "apps" };
        // Matching is by substring: "geoman" is found inside "geomancy", which stands in the
        // purpose of "ramal".
        QTest::newRow("part of a word") << "geoman"
                                        << "-" << QStringList { "ramal" };
        QTest::newRow("only in tags") << "reading"
                                      << "-" << QStringList { "tarot" };
        QTest::newRow("only in steps") << "chart"
                                       << "-" << QStringList { "ramal" };
        QTest::newRow("only in tips") << "tipword"
                                      << "-" << QStringList {};
        QTest::newRow("only in flow") << "flowword"
                                      << "-" << QStringList {};
        QTest::newRow("only in who") << "whoword"
                                     << "-" << QStringList {};
        // The words need not share a member: "tarot" is in the title and "three" in the summary of
        // the same topic.
        QTest::newRow("across members") << "tarot three"
                                        << "-" << QStringList { "tarot" };
        QTest::newRow("one word missing") << "tarot zebra"
                                          << "-" << QStringList {};
        // The focused topic moves to the front and the others keep their order behind it.
        QTest::newRow("focus first") << ""
                                     << "apps" << QStringList { "apps", "tarot", "ramal" };
        // Focus does not exempt a topic from the search: "chart" occurs in the steps of "ramal"
        // alone, so the focused "apps" stays out.
        QTest::newRow("focus still filtered") << "chart"
                                              << "apps" << QStringList { "ramal" };
        // An id that no topic has leaves the order as it was.
        QTest::newRow("unknown focus") << ""
                                       << "nope" << QStringList { "tarot", "ramal", "apps" };
    }

    void shownTopicsMatchEveryWordInTheSearchedMembers()
    {
        QFETCH(QString, query);
        QFETCH(QString, focus);
        QFETCH(QStringList, ids);
        // "-" becomes no focus at all, which differs from a focus on an empty id.
        const auto shown
            = nimbHelpShown(fixtureTopics(), query, focus == "-" ? std::nullopt : std::optional(focus));
        QCOMPARE(idsOf(shown), ids);
    }

    void topicReadsEveryMemberAsText()
    {
        // One object holds the odd cases together: the number 7 reads as "7", a missing icon falls
        // back to the book, and null gives empty text. Among the steps, text and numbers are kept
        // while the object and the null are dropped, and tips that are not a list give an empty
        // one. Markup in a title is kept as plain characters.
        const auto topic = NimbHelpTopic::fromJson(Json::parse(
            R"({"id": 7, "title": "<b>Bold</b>", "summary": null, "steps": ["one", 2, {"x": 1}, null], "tips": "not a list"})"));
        QCOMPARE(topic.id, QStringLiteral("7"));
        QCOMPARE(topic.icon, QStringLiteral("📘"));
        QCOMPARE(topic.title, QStringLiteral("<b>Bold</b>"));
        QCOMPARE(topic.summary, QString());
        QCOMPARE(topic.steps, (QStringList { "one", "2" }));
        QCOMPARE(topic.tips, QStringList());
    }

    void pageShowsTheSavedTopicsThenTheFreshOnes()
    {
        tools::Answer slow = answerWith(R"({"topics":[{"id":"fresh","title":"Fresh"}]})");
        // The delay leaves time to look at the list while the refresh is still running; with an
        // immediate answer the first checks would prove less.
        slow.delayMs = 300;
        server().setAnswer("/api/v1/help/app/elvane", slow);
        auto state = newState();
        QVERIFY(state->refreshing());
        QCOMPARE(rowIds(*state->topics()).first(), QStringLiteral("elvane-app")); // built in, at once
        // Nothing has been saved in this fresh app, so the five topics built into it are shown
        // meanwhile.
        QCOMPARE(state->topics()->count(), 5);
        QTRY_VERIFY(!state->refreshing());
        // The fresh list replaces the earlier one as a whole; nothing is merged, so one topic
        // remains out of five.
        QCOMPARE(rowIds(*state->topics()), QStringList { "fresh" });
        QVERIFY(!state->offline());
    }

    // "No internet" only for a server that could not be reached; one that answered badly, or
    // too late, is a failure of its own.
    void failedRefreshShowsTheOfflineNotice_data()
    {
        QTest::addColumn<int>("status"); // -1: nothing listens
        QTest::addColumn<int>("delayMs"); // with every time-out a hundredth of its length
        QTest::addColumn<QString>("notice");
        QTest::newRow("no server") << -1 << 0 << kNoInternet;
        QTest::newRow("server error") << 503 << 0 << kCouldNotLoad;
        // With the scale of 0.01 set below, 2000 ms outlasts any time-out shorter than 200
        // seconds, so this row need not wait for a real one.
        QTest::newRow("too slow") << 0 << 2000 << kCouldNotLoad;
    }

    void failedRefreshShowsTheOfflineNotice()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        QFETCH(QString, notice);
        // Saved before the state is made, since loading reads it at once. A bare id is enough for
        // a topic, and its showing up alone proves that saved help takes the place of the built-in
        // topics.
        _app->memory()->setText(kNimbHelpTopicsKey, R"([{"id":"saved"}])");
        // Points the API at a local port where nothing listens, so the connection itself fails.
        // The answer set further down is then never fetched.
        if (status < 0)
            QVERIFY(api().setBaseUrl(QStringLiteral("http://127.0.0.1:1")));
        tools::Answer answer = answerStatus(status);
        answer.delayMs = delayMs;
        // Must be set before newState(), which sends the request straight away.
        api().timeoutScale = 0.01;
        server().setAnswer("/api/v1/help/app/elvane", answer);
        auto state = newState();
        QCOMPARE(rowIds(*state->topics()), QStringList { "saved" });
        QTRY_VERIFY(!state->refreshing());
        QVERIFY(state->offline());
        QCOMPARE(state->offlineNotice(), notice);
        // A failed refresh leaves the list as it was, neither emptied nor put back to the built-in
        // topics.
        QCOMPARE(rowIds(*state->topics()), QStringList { "saved" });
    }

    void askingFillsTheNewestChat_data()
    {
        QTest::addColumn<tools::Answer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("sourceIds");
        QTest::addColumn<QStringList>("sourceTitles");
        // The Markdown stars are removed while the HTML tags stay as characters. Of the three
        // sources, "x" is no object and is dropped, and {"id":5} becomes "5" with an empty title,
        // so the two lists stay equally long and match by position.
        QTest::newRow("answer with sources") << answerWith(
            R"({"answer":"Open **Tarot** and <b>draw</b>.","sources":[{"id":"tarot","title":"Tarot"},"x",{"id":5}]})")
                                             << "Open Tarot and <b>draw</b>." << QStringList { "tarot", "5" }
                                             << QStringList { "Tarot", "" };
        // The status decides the text here; the server's own "slow down" is not shown.
        QTest::newRow("429") << answerWith(R"({"error":"slow down"})", 429) << kTooMany << QStringList {}
                             << QStringList {};
        // A JSON object without an answer leaves the chat's answer empty, even with status 500.
        // The HTML in the next row cannot be read as JSON and gives kNoAnswer instead.
        QTest::newRow("500 with an object")
            << answerWith(R"({"error":"down"})", 500) << QString() << QStringList {} << QStringList {};
        QTest::newRow("500 with HTML")
            << answerWith("<html>down</html>", 500) << kNoAnswer << QStringList {} << QStringList {};
        tools::Answer slow = answerWith(R"({"answer":"In time."})");
        slow.delayMs = 600;
        QTest::newRow("slow answer") << slow << "In time." << QStringList {} << QStringList {};
    }

    void askingFillsTheNewestChat()
    {
        QFETCH(tools::Answer, answer);
        QFETCH(QString, expected);
        QFETCH(QStringList, sourceIds);
        QFETCH(QStringList, sourceTitles);
        server().setAnswer("/api/v1/help/ask", answer);
        auto state = loadedState();
        // An earlier, finished question makes the second one prove that new chats go in at the top
        // and older ones move down.
        QVERIFY(state->ask("First?"));
        QTRY_VERIFY(!state->busy());

        QVERIFY(state->ask("  How do I cast?  "));
        QVERIFY(state->busy());
        QCOMPARE(state->chats()->count(), 2);
        // This is a copy of the row, so it does not change when the answer arrives; it is read
        // again after the wait.
        auto chat = state->chats()->at<NimbHelpChat>(0);
        QCOMPARE(chat.question, QStringLiteral("How do I cast?"));
        QVERIFY(!chat.answered);
        // The refused question leaves no chat and no request behind, as the counts of two further
        // down confirm.
        QVERIFY(!state->ask("Another one while waiting")); // one question at a time
        QTRY_VERIFY(!state->busy());

        QCOMPARE(state->chats()->count(), 2);
        chat = state->chats()->at<NimbHelpChat>(0);
        QVERIFY(chat.answered);
        QCOMPARE(chat.answer, expected);
        QCOMPARE(chat.sourceIds, sourceIds);
        QCOMPARE(chat.sourceTitles, sourceTitles);
        QCOMPARE(state->chats()->at<NimbHelpChat>(1).question, QStringLiteral("First?"));

        const auto asked = server().requestsTo("/api/v1/help/ask");
        QCOMPARE(asked.size(), size_t(2));
        // Compared as text, so the order of members and the lack of blanks matter too. The
        // question is sent trimmed, just as the chat shows it.
        QCOMPARE(QString::fromStdString(asked[1].body),
            QStringLiteral(R"({"app":"elvane","question":"How do I cast?","lang":"en"})"));
    }

    void blankQuestionSendsNothing()
    {
        auto state = loadedState();
        // Refused before anything is recorded: no busy state, no empty chat and no request.
        QVERIFY(!state->ask(" \t\n "));
        QVERIFY(!state->busy());
        QCOMPARE(state->chats()->count(), 0);
        QVERIFY(server().requestsTo("/api/v1/help/ask").empty());
    }

    // Without a connection the chat says the question did not go, and does not repeat the
    // page's notice; a server that took the question but never answered is not "No internet".
    void questionWithoutServerSaysNoInternet()
    {
        // The topics load while the server is still there, so the state is not offline when the
        // questions fail. The chat's text thus has to come from the question's own failure.
        auto state = loadedState();
        QVERIFY(!state->offline());
        tools::Answer never = answerWith(R"({"answer":"Too late."})");
        never.delayMs = 3000;
        server().setAnswer("/api/v1/help/ask", never);
        // Shortened after the topics are in, so their loading keeps its full time. The 3-second
        // answer then comes too late for any time-out below 300 seconds.
        api().timeoutScale = 0.01;
        QVERIFY(state->ask("Still there?"));
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->chats()->at<NimbHelpChat>(0).answer, kNoAnswer);

        server().stop();
        // With the server stopped, the connection fails and the chat gets the other text. Index 0
        // is the newest chat, so the earlier one does not get in the way.
        QVERIFY(state->ask("Anyone there?"));
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->chats()->at<NimbHelpChat>(0).answer, kNotSent);
    }

    // A search that finds nothing says so and offers to clear itself.
    void searchWithoutMatchesOffersToClear()
    {
        openPage();
        auto* state = find("nimbHelpPage")->findChild<NimbHelpPageState*>();
        QVERIFY(!find("noMatches"));
        click(find("nimb-help-search"));
        // "tarot" alone would match; the second word, found nowhere, empties the list.
        type("tarot zzz");
        QTRY_VERIFY(find("noMatches"));
        QVERIFY(state->noMatches());
        QVERIFY(!find("topicCard0"));
        click(find("clearSearchButton"));
        QTRY_VERIFY(!find("noMatches"));
        QCOMPARE(find("nimb-help-search")->property("text").toString(), QString());
        // The focus returns to the search field, so the user can type a new search at once.
        QVERIFY(find("nimb-help-search")->hasActiveFocus());
        QTRY_VERIFY(find("topicCard1"));
        state->setQuery(" \u00a0 "); // blanks alone are no search at all
        QVERIFY(!state->noMatches());
    }

    void ticketOutcome_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<tools::Answer>>("answer"); // the sample server's own when none
        // What sendTicket() returns at once. When it is not empty the ticket was never sent, and
        // "said" stays unused.
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("said"); // in a snack bar when sent, else in the form
        // Each row has a fresh sample server, which numbers its first ticket 1000. The blanks
        // around contact and message are there to be trimmed.
        QTest::newRow("sent") << " a@example.test "
                              << " Hello " << std::optional<tools::Answer>() << "" << kThanks + " 1000";
        QTest::newRow("ticket 57") << "+91 98765-43210"
                                   << "Hi" << std::optional(answerWith(R"({"ok":true,"ticket_id":57})")) << ""
                                   << kThanks + " 57";
        QTest::newRow("refused for its rate limit")
            << "(022) 2345 6789"
            << "Hi" << std::optional(answerWith(R"({"ok":false})", 429)) << "" << kTooMany;
        QTest::newRow("not ok") << "9876543"
                                << "Hi" << std::optional(answerWith(R"({"ok":false})")) << ""
                                << kCouldNotSend;
        // The status outweighs the body: "ok":true with status 500 still counts as not sent, so no
        // ticket number is promised to the user.
        QTest::newRow("server error that claims success")
            << "98765 43210"
            << "Hi" << std::optional(answerWith(R"({"ok":true,"ticket_id":58})", 500)) << "" << kCouldNotSend;
        QTest::newRow("HTML") << "9876543"
                              << "Hi" << std::optional(answerWith("<html>oops</html>", 502)) << ""
                              << kCouldNotSend;
        QTest::newRow("phone but no message") << "98765 43210"
                                              << "  \n " << std::optional<tools::Answer>() << kMissing << "";
        // A blank contact counts as missing and gives kMissing; one that is filled in but
        // unusable, as in the next row, gives kBadContact.
        QTest::newRow("message but no contact") << " "
                                                << "Hi" << std::optional<tools::Answer>() << kMissing << "";
        QTest::newRow("contact that is neither")
            << "call me"
            << "Hi" << std::optional<tools::Answer>() << kBadContact << "";
    }

    void ticketOutcome()
    {
        QFETCH(QString, contact);
        QFETCH(QString, message);
        QFETCH(std::optional<tools::Answer>, answer);
        QFETCH(QString, problem);
        QFETCH(QString, said);
        if (answer)
            server().setAnswer("/api/v1/help/ticket", *answer);
        auto state = loadedState();
        // The form is checked before anything is sent. An empty return means the request is on its
        // way, and its outcome comes later through problem() or a message.
        QCOMPARE(state->sendTicket(" Asha ", contact, message), problem);
        if (!problem.isEmpty()) {
            QVERIFY(server().requestsTo("/api/v1/help/ticket").empty());
            QVERIFY(!messages().showing());
            return;
        }
        QTRY_VERIFY(!state->sending());
        // Success goes to the app's messages and failure to the form's problem, so each branch
        // also checks that the other place stays quiet.
        if (said.startsWith(kThanks)) {
            QTRY_VERIFY(messages().showing());
            QCOMPARE(messages().text(), said);
            QCOMPARE(state->problem(), QString());
        } else {
            // The form, still open, says it; what was typed stays for another try.
            QCOMPARE(state->problem(), said);
            QVERIFY(!messages().showing());
        }
        const auto sent = server().requestsTo("/api/v1/help/ticket");
        QCOMPARE(sent.size(), size_t(1));
        // Just the ends are trimmed, so "+91 98765-43210" goes out with its inner blank and dash.
        // Contact and message are put into the JSON text unescaped, so a new row that gets this
        // far must not hold quotes, backslashes or line breaks.
        QCOMPARE_JSON(Json::parse(sent[0].body),
            Json::parse(QStringLiteral(R"({"app":"elvane","name":"Asha","contact":"%1","message":"%2"})")
                            .arg(contact.trimmed(), message.trimmed())
                            .toStdString()));
    }

    void contactMustBeAPhoneNumberOrAnEmailAddress_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("ten digits") << "9876543210" << true;
        // Seven digits is the least that passes, and the next row has one fewer. Blanks, dashes,
        // brackets and dots between digits are allowed and not counted.
        QTest::newRow("seven digits") << "2345678" << true;
        QTest::newRow("six digits") << "234567" << false;
        QTest::newRow("international with blanks and dashes") << " +91 98765-43210 " << true;
        QTest::newRow("brackets and dots") << "(022) 2345.6789" << true;
        // A plus sign is accepted at the front, as in "+91 98765-43210", but not between digits.
        QTest::newRow("plus in the middle") << "98765+43210" << false;
        QTest::newRow("letters among digits") << "98765 four 3210" << false;
        // Digits of other scripts count as digits too; these are ten Devanagari ones.
        QTest::newRow("Devanagari digits") << "९८७६५४३२१०" << true;
        QTest::newRow("email") << "asha.rao@example.co.in" << true;
        // An email address needs one at sign with something before it, no blanks, and a domain
        // with a dot that is not its last character.
        QTest::newRow("email without a dotted domain") << "asha@localhost" << false;
        QTest::newRow("two at signs") << "asha@@example.in" << false;
        QTest::newRow("blank inside an email") << "asha rao@example.in" << false;
        QTest::newRow("nothing before the at sign") << "@example.in" << false;
        QTest::newRow("domain that ends in a dot") << "asha@example." << false;
        QTest::newRow("words") << "call me" << false;
    }

    void contactMustBeAPhoneNumberOrAnEmailAddress()
    {
        QFETCH(QString, contact);
        QFETCH(bool, reachable);
        QCOMPARE(nimbIsReachableContact(contact), reachable);
        // The field at fault is the one named; a good contact passes the blame to an empty message.
        const auto problem = nimbContactProblem(contact, QString());
        QCOMPARE(problem.field, reachable ? NimbContactField::Message : NimbContactField::Contact);
        // The contact is judged before the message, so a bad contact is named although the message
        // is empty too. No row here is blank, because a blank contact gets kMissing, as
        // ticketOutcome shows.
        QCOMPARE(problem.text, reachable ? kMissing : kBadContact);
    }

    void answerAfterThePageClosedIsDropped()
    {
        tools::Answer slow = answerWith(R"({"ok":true,"ticket_id":"first"})");
        // Long enough for the state to be destroyed before the answer comes, and much shorter than
        // the 600 ms of the second ticket.
        slow.delayMs = 100;
        server().setAnswer("/api/v1/help/ticket", slow);
        auto state = loadedState();
        QCOMPARE(state->sendTicket({}, "9876543", "first"), QString());
        // Waits until the server has the first request, so that closing the page cuts off an
        // answer and not a request still to be sent.
        QTRY_COMPARE(server().requestsTo("/api/v1/help/ticket").size(), size_t(1));
        state.reset(); // the page closes while its ticket is on its way

        // A later page's ticket, answered well after the first, is the first message shown.
        tools::Answer slower = answerWith(R"({"ok":true,"ticket_id":"second"})");
        slower.delayMs = 600;
        server().setAnswer("/api/v1/help/ticket", slower);
        auto later = loadedState();
        QCOMPARE(later->sendTicket({}, "9876543", "second"), QString());
        // The first answer is due about half a second before the second. Had it still been
        // handled, the message found here would name "first". The ids are texts this time, which
        // the message takes as readily as numbers.
        QTRY_VERIFY(messages().showing());
        QCOMPARE(messages().text(), kThanks + " second");
    }

    void helpCentreOpensInTheBrowser()
    {
        auto state = loadedState();
        state->openHelpCenter();
        // The launcher records the address instead of starting a browser, and the answer it gives
        // decides whether a message follows.
        QCOMPARE(_app->launcher().opened, QList<QUrl> { QUrl(_family->base() + "/help/") });
        QVERIFY(!messages().showing());
        _app->launcher().answer = false; // no browser: said, with the address
        state->openHelpCenter();
        QVERIFY(messages().showing());
        QCOMPARE(messages().text(), "No program on this device could open " + _family->base() + "/help/");
    }

    void helpButtonOpensThePageAndEscapeClosesIt()
    {
        openPage();
        QCOMPARE(find("helpTitle")->property("text").toString(), QStringLiteral("🛟 Help & support"));
        QCOMPARE(topicTitle(0), QStringLiteral("Elvane app (Tarot + Ramal)")); // the sample server's
        QVERIFY(!find("offlineNotice"));
        // From a field with text in it too, as a reopened reading closes.
        click(find("nimb-help-search"));
        type("tarot");
        QTest::keyClick(_view.get(), Qt::Key_Escape);
        // Escape closes the page even though the search field has both the focus and text in it;
        // it does not stop at clearing the field.
        QTRY_VERIFY(!find("nimbHelpPage"));
        QVERIFY(find("nimbHelpButton"));
    }

    void askButtonWaitsForTheAnswer()
    {
        tools::Answer slow = answerWith(R"({"answer":"**Cast** <i>again</i>","sources":[]})");
        // Leaves time to see the button disabled and to try a second question before the answer
        // arrives.
        slow.delayMs = 400;
        server().setAnswer("/api/v1/help/ask", slow);
        openPage();
        auto* field = find("nimb-help-ask");
        auto* ask = find("askButton");
        click(field);
        type("How?");
        QTest::keyClick(_view.get(), Qt::Key_Return); // the keyboard's send
        QTRY_VERIFY(!ask->isEnabled());
        QVERIFY(ask->property("busy").toBool());
        // The field is emptied on sending, not when the answer comes, so the next question can be
        // typed meanwhile.
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(
            findItem(find("chat0"), "chatQuestion")->property("text").toString(), QStringLiteral("❓ How?"));

        type("Again?");
        QTest::keyClick(_view.get(), Qt::Key_Return); // nothing while waiting
        // Refused while waiting, so the text stays in the field instead of being lost.
        QCOMPARE(field->property("text").toString(), QStringLiteral("Again?"));
        QTRY_VERIFY(ask->isEnabled());
        auto* answer = findItem(find("chat0"), "chatAnswer");
        QVERIFY(answer);
        QCOMPARE(answer->property("text").toString(), QStringLiteral("Cast <i>again</i>"));
        // Plain text matters because the answer keeps its HTML tags; in a rich format "<i>" would
        // be taken as markup and vanish from view.
        QCOMPARE(answer->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(!find("chat1"));
        QCOMPARE(server().requestsTo("/api/v1/help/ask").size(), size_t(1));
    }

    void sourceChipPutsItsTopicFirstAndOpen()
    {
        server().setAnswer("/api/v1/help/ask",
            answerWith(
                R"({"answer":"See the apps page.","sources":[{"id":"apps-overview","title":"TALVEN apps"}]})"));
        openPage();
        // A topic's body exists just while its card is open, so its absence means the card is
        // closed.
        QVERIFY(!findItem(find("topicCard1"), "topicBody"));
        click(find("nimb-help-search"));
        type("tarot");
        QTRY_VERIFY(!find("topicCard1")); // only the app's own topic has the word
        click(find("nimb-help-ask"));
        type("Apps?");
        click(find("askButton"));
        QTRY_VERIFY(find("sourceChip0"));
        QCOMPARE(find("sourceChip0")->property("text").toString(), QStringLiteral("📖 TALVEN apps"));
        click(find("sourceChip0"));
        // The search has to be cleared along with the focus: a focused topic is still filtered,
        // and this one does not contain "tarot".
        QTRY_COMPARE(find("nimb-help-search")->property("text").toString(), QString());
        QTRY_COMPARE(topicTitle(0), QStringLiteral("TALVEN apps"));
        QVERIFY(findItem(find("topicCard0"), "topicBody"));
        // The topic that was first moves down one row and stays closed; the chip opens its own
        // topic alone.
        QCOMPARE(topicTitle(1), QStringLiteral("Elvane app (Tarot + Ramal)"));
        QVERIFY(!findItem(find("topicCard1"), "topicBody"));
    }

    void contactDialogKeepsWhatWasTypedUntilItCanSend()
    {
        openPage();
        // A Qt Quick popup is a QObject but no item of the window's tree, so find() cannot reach
        // it. The fields and buttons inside it are items and can be found.
        auto* dialog = find("nimbHelpPage")->findChild<QObject*>("contactDialog");
        QVERIFY(dialog);
        click(find("contactButton"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* state = find("nimbHelpPage")->findChild<NimbHelpPageState*>();
        auto* send = find("contactSend");
        // Taken before any problem is shown, to check later that the message does not push the
        // button away from under the pointer.
        const QPointF sendAt = send->mapToScene({});
        click(find("contactContact"));
        type("98765");
        click(send);
        QTRY_VERIFY(find("contactProblem"));
        QCOMPARE(find("contactProblem")->property("text").toString(), kBadContact);
        QVERIFY(state->contactAtFault());
        QVERIFY(find("contactContact")->hasActiveFocus()); // back to the field at fault
        QCOMPARE(send->mapToScene({}), sendAt); // the message took room kept for it
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(server().requestsTo("/api/v1/help/ticket").empty());

        // The field has the focus again, so this makes "9876543", exactly the seven digits needed.
        // Typing also takes the old problem away at once, before the next send.
        type("43");
        QVERIFY(!find("contactProblem"));
        QVERIFY(!state->contactAtFault());
        click(send);
        QTRY_VERIFY(find("contactProblem"));
        // With the contact now good, the same button reports the empty message and moves the focus
        // there.
        QCOMPARE(find("contactProblem")->property("text").toString(), kMissing);
        QVERIFY(state->messageAtFault());
        QVERIFY(find("contactMessage")->hasActiveFocus());
        QCOMPARE(find("contactContact")->property("text").toString(), QStringLiteral("9876543"));
        QVERIFY(server().requestsTo("/api/v1/help/ticket").empty());

        // A server error keeps the dialog and its text, and says the ticket did not go.
        server().setAnswer("/api/v1/help/ticket", answerWith(R"({"ok":true,"ticket_id":1})", 500));
        type("Hello");
        // The old problem must be gone before the next click, or the wait after it would be met by
        // the previous text.
        QTRY_VERIFY(!find("contactProblem"));
        click(send);
        QTRY_COMPARE(server().requestsTo("/api/v1/help/ticket").size(), size_t(1));
        QTRY_VERIFY(find("contactProblem"));
        QCOMPARE(find("contactProblem")->property("text").toString(), kCouldNotSend);
        QVERIFY(dialog->property("visible").toBool());
        QCOMPARE(find("contactMessage")->property("text").toString(), QStringLiteral("Hello"));
        QCOMPARE(find("contactContact")->property("text").toString(), QStringLiteral("9876543"));

        // So does no connection at all; once the server is back the same text goes.
        const QString base = _family->base();
        QVERIFY((*_app)->family().api().setBaseUrl(QStringLiteral("http://127.0.0.1:1")));
        // Nothing is typed this time, so the problem is cleared by hand. The same text is expected
        // again, and without this the wait below would find the old one straight away.
        state->clearProblem();
        click(send);
        QTRY_VERIFY(find("contactProblem"));
        // The form says "could not send" here too, unlike the chat, which has a text of its own
        // for a missing connection.
        QCOMPARE(find("contactProblem")->property("text").toString(), kCouldNotSend);
        QCOMPARE(find("contactMessage")->property("text").toString(), QStringLiteral("Hello"));

        QVERIFY((*_app)->family().api().setBaseUrl(base));
        server().setAnswer("/api/v1/help/ticket", tools::Answer {}); // the sample server's own again
        click(send);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_VERIFY(find("snackText"));
        QCOMPARE(find("snackText")->property("text").toString(), kThanks + " 1000");
        const auto sent = server().requestsTo("/api/v1/help/ticket");
        // Of three sends that passed the form's check, two are counted: the one answered with 500
        // and the last. The one between them went to a port where nothing listens and never
        // reached this server.
        QCOMPARE(sent.size(), size_t(2));
        QCOMPARE(Json::parse(sent[1].body).value("message", ""), "Hello");
    }

    // Enter works the page's own controls as Space does, and whatever takes the focus is
    // scrolled into sight, down to the last button of the page.
    void pageByKeyboard()
    {
        server().setAnswer("/api/v1/help/ask",
            answerWith(
                R"({"answer":"See the apps page.","sources":[{"id":"apps-overview","title":"TALVEN apps"}]})"));
        // A window this low cannot show the whole page, which the scrolling checks need.
        openPage(QSize(600, 520));
        QQuickItem* cards = find("helpCards");
        // Both rectangles are taken to scene coordinates, where they can be compared. The item
        // must lie wholly inside the visible part of the list; an item cut off at the edge does
        // not count.
        const auto inSight = [&](QQuickItem* item) {
            const QRectF seen = cards->mapRectToScene(QRectF(0, 0, cards->width(), cards->height()));
            return seen.contains(item->mapRectToScene(QRectF(0, 0, item->width(), item->height())));
        };
        QQuickItem* head = findItem(find("topicCard0"), "topicHead");
        head->forceActiveFocus(Qt::TabFocusReason);
        // Return opens the card and the keypad's Enter, a separate key in Qt, closes it again, so
        // both are covered.
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_VERIFY(findItem(find("topicCard0"), "topicBody"));
        QTest::keyClick(_view.get(), Qt::Key_Enter);
        QTRY_VERIFY(!findItem(find("topicCard0"), "topicBody"));

        QQuickItem* last = find("helpCenterButton");
        // Makes sure the button starts out of sight; otherwise finding it in sight later would
        // prove nothing.
        QVERIFY(!inSight(last));
        // Tabs until the button has the focus, with a limit of 30 so that a focus that never gets
        // there fails the check below instead of looping for ever.
        for (int i = 0; i < 30 && !last->hasActiveFocus(); ++i)
            QTest::keyClick(_view.get(), Qt::Key_Tab);
        QVERIFY(last->hasActiveFocus());
        QTRY_VERIFY(inSight(last));
        QTest::keyClick(_view.get(), Qt::Key_Backtab);
        QTRY_VERIFY(inSight(find("contactButton")));

        // Back at the top: a source chip opens its topic with Enter.
        find("nimb-help-ask")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(inSight(find("nimb-help-ask")));
        type("Apps?");
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_VERIFY(find("sourceChip0"));
        find("sourceChip0")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(_view.get(), Qt::Key_Return);
        QTRY_COMPARE(topicTitle(0), QStringLiteral("TALVEN apps"));
        QVERIFY(findItem(find("topicCard0"), "topicBody"));
    }

    // Tab leaves the message box for the buttons; Escape closes the page as soon as the dialog
    // has closed.
    void contactDialogByKeyboard()
    {
        openPage(QSize(600, 400)); // too low for the whole form: it scrolls to the field in use
        auto* dialog = find("nimbHelpPage")->findChild<QObject*>("contactDialog");
        find("contactButton")->forceActiveFocus(Qt::TabFocusReason); // brought into sight
        QTest::keyClick(_view.get(), Qt::Key_Space);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // The dialog puts the focus in its first field by itself, so the two Tabs that follow lead
        // from the name over the contact to the message.
        QTRY_VERIFY(find("contactName")->hasActiveFocus());
        QTest::keyClick(_view.get(), Qt::Key_Tab);
        QTest::keyClick(_view.get(), Qt::Key_Tab);
        QQuickItem* message = find("contactMessage");
        QVERIFY(message->hasActiveFocus());
        QQuickItem* form = find("contactForm");
        // The form's own frame stays put while its content scrolls, so it is measured once. The
        // message box is measured anew at each try of the wait below.
        const QRectF seen = form->mapRectToScene(QRectF(0, 0, form->width(), form->height()));
        QTRY_VERIFY(
            seen.contains(message->mapRectToScene(QRectF(0, 0, message->width(), message->height()))));
        // Shows that the form really scrolled, and that the box did not simply fit from the start.
        QVERIFY(form->property("contentY").toReal() > 0);
        type("Hi");
        QTest::keyClick(_view.get(), Qt::Key_Tab);
        // Tab moved the focus and added no tab character to the text.
        QCOMPARE(find("contactMessage")->property("text").toString(), QStringLiteral("Hi"));
        QVERIFY(find("contactCancel")->hasActiveFocus());
        QTest::keyClick(_view.get(), Qt::Key_Backtab);
        QVERIFY(find("contactMessage")->hasActiveFocus());
        QTest::keyClick(_view.get(), Qt::Key_Backtab);
        QVERIFY(find("contactContact")->hasActiveFocus());

        // The first Escape belongs to the dialog. Waiting until it is no longer visible matters,
        // since the second one is meant for the page, which must still be there in between.
        QTest::keyClick(_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(find("nimbHelpPage"));
        QTest::keyClick(_view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!find("nimbHelpPage"));
    }
};

// Supplies main() with a GUI application, which the window tests need. The .moc include after it
// stays at the end of the file because the test class, with its Q_OBJECT, is declared here and not
// in a header.
QTEST_MAIN(TestNimbHelpPage)
#include "test_nimb_help_page.moc"
