// The help library against a local family server: decoding both document shapes, the refresh
// that never lets a failed or empty answer touch the saved copy, the saved and built-in topics,
// and the help API's posts, which keep the server's answer whatever its status.

#include "json_compare.h"
#include "nimb_test_support.h"
#include "test_app.h"

#include "link/nimb_family.h"
#include "link/nimb_help.h"

#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// Keeps the topics' order and repeats, so comparing two results checks the sequence as well as the
// membership.
QStringList idsOf(const NimbHelpTopics& topics)
{
    QStringList ids;
    for (const auto& topic : topics)
        ids << textOf(member(topic, "id"));
    return ids;
}

// Builds well-formed JSON of empty lists inside each other: 3 gives [[[]]]. The depth must not be
// negative, because the cast to size_t would turn it into a huge length.
std::string nested(int depth)
{
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// Its id belongs to none of the built-in topics, so finding "kept" proves that the saved copy was
// read.
const QString kSavedCopy = QStringLiteral(R"([{"id":"kept","title":"Kept"}])");

} // namespace

// Each test function, and each data row of one, gets its own server and app from init(), so
// answers, requests and saved texts never carry over from one to the next.
class TestNimbHelp : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalFamily> _family;
    // Declared after the server, so that plain destruction would also take the app down first, in
    // the same order as cleanup().
    std::unique_ptr<TestApp> _app;

    tools::FamilyServer& server() { return *_family->server; }
    MemoryPreferences& store() { return *_app->memory(); }
    NimbFamily& family() { return _app->app().family(); }

private slots:
    // Qt Test runs this before every row. When a check in here fails, it skips the test function
    // for that row, so the tests can rely on a started server.
    void init()
    {
        _family = std::make_unique<LocalFamily>(false, QStringLiteral(NIMB_SAMPLE_DIR));
        QVERIFY(_family->started);
        auto api = _family->makeApi();
        // Has to be set before the api moves into the options below. The slow answers in this
        // class wait 3000 ms, which is past even the longer scaled limit of 600 ms, so a timeout
        // row ends in well under a second.
        api->timeoutScale = 0.02; // 8 s become 160 ms, 30 s become 600 ms
        TestAppOptions options;
        options.loadData = false;
        options.familyApi = std::move(api);
        _app = std::make_unique<TestApp>(std::move(options));
    }

    void cleanup()
    {
        // The app goes first because its family client talks to the server, which must outlive it.
        _app.reset();
        _family.reset();
    }

    // Every unusable document is expected to give the same empty list as a document with no
    // topics: decoding reports no error of its own, so callers have to treat an empty result as a
    // failure.
    void decodeTakesBothShapes_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("wrapped") << QByteArray(R"({"topics":[{"id":"a"},{"id":"b"}]})")
                                 << QStringList { "a", "b" };
        QTest::newRow("bare list") << QByteArray(R"([{"id":"a"},{"id":"b"}])") << QStringList { "a", "b" };
        // Seven entries go in and only the two objects come out, still in order. An empty list
        // inside the list is dropped like the number, the text, the null and the boolean.
        QTest::newRow("non-objects dropped")
            << QByteArray(R"([1,"x",{"id":"a"},null,[],true,{"id":"b"}])") << QStringList { "a", "b" };
        QTest::newRow("only non-objects") << QByteArray(R"({"topics":["a",2]})") << QStringList {};
        QTest::newRow("object without topics") << QByteArray(R"({"id":"a"})") << QStringList {};
        QTest::newRow("topics not a list") << QByteArray(R"({"topics":{"id":"a"}})") << QStringList {};
        QTest::newRow("a text") << QByteArray(R"("topics")") << QStringList {};
        // The first topic is complete before the cut, yet it is not rescued: a document that does
        // not parse as a whole gives nothing.
        QTest::newRow("cut off") << QByteArray(R"([{"id":"a"},{"id":)") << QStringList {};
        QTest::newRow("HTML") << QByteArray("<html><body>Bad gateway</body></html>") << QStringList {};
        QTest::newRow("empty") << QByteArray() << QStringList {};
        // The byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain bracket and cannot
        // continue it. One bad byte inside a text rejects the whole document.
        QTest::newRow("not UTF-8") << QByteArray("[{\"id\":\"a\xC3\x28\"}]") << QStringList {};
        // Apart from its depth the document is well formed. The 20 lists sit inside an object
        // inside the outer list, which makes 22 levels, so only a depth limit can refuse it.
        QTest::newRow("nested too deep")
            << QByteArray::fromStdString(R"([{"id":"a","deep":)" + nested(20) + "}]") << QStringList {};
        // Again valid JSON with one good topic, padded by 3 * 1024 * 1024 = 3145728 bytes, so that
        // only its size can be the reason for the empty result.
        QTest::newRow("too big") << QByteArray(R"([{"id":"a","pad":")") + QByteArray(3 * 1024 * 1024, 'x')
                + QByteArray(R"("}])")
                                 << QStringList {};
    }

    void decodeTakesBothShapes()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, ids);
        // The view carries its length and copies nothing. It points into the fetched document,
        // which stays alive until the comparison is done.
        QCOMPARE(idsOf(_decode(std::string_view(document.constData(), size_t(document.size())))), ids);
    }

    void builtInTopicsStartWithThisApp()
    {
        const NimbHelpTopics topics = builtInNimbHelpTopics();
        QCOMPARE(idsOf(topics), (QStringList { "elvane-app", "tarot", "ramal", "apps-overview", "talven" }));
        // Comparing whole vectors demands these 13 members in exactly this order for every
        // built-in topic. A new, missing or moved member fails, and the topic's id is printed to
        // show which one it was.
        const std::vector<std::string> members { "id", "cat", "icon", "title", "route", "summary", "purpose",
            "who", "steps", "flow", "tips", "related", "tags" };
        for (const auto& topic : topics) {
            std::vector<std::string> keys;
            for (const auto& item : topic.items())
                keys.push_back(item.key());
            QVERIFY2(keys == members, member(topic, "id").dump().c_str());
            QVERIFY(!textOf(member(topic, "title")).isEmpty());
            QVERIFY(!member(topic, "steps").empty());
        }
        // Spot checks on the wording. The second text holds a character outside ASCII, so it also
        // shows that the built-in texts come through as proper UTF-8.
        QCOMPARE(textOf(topics[0]["summary"]),
            QStringLiteral("Tarot and Ramal elvanes on the phone, fully offline."));
        QCOMPARE(textOf(topics[2]["steps"][2]),
            QStringLiteral("Press ✨ AI reading for a plain-language explanation."));
    }

    // An empty optional means that nothing is written to the store at all, which differs from
    // saving an empty text. A saved copy that yields no topics counts as no copy, so the help is
    // never blank.
    void savedTopicsFallBackToTheBuiltInOnes_data()
    {
        QTest::addColumn<std::optional<QString>>("saved");
        QTest::addColumn<QString>("firstId");
        QTest::newRow("nothing saved") << std::optional<QString>() << "elvane-app";
        QTest::newRow("not JSON") << std::optional<QString>("[{\"id\":") << "elvane-app";
        QTest::newRow("not a list") << std::optional<QString>(R"({"id":"kept"})") << "elvane-app";
        QTest::newRow("empty list") << std::optional<QString>("[]") << "elvane-app";
        QTest::newRow("no objects") << std::optional<QString>(R"(["kept"])") << "elvane-app";
        QTest::newRow("a good copy") << std::optional<QString>(kSavedCopy) << "kept";
    }

    void savedTopicsFallBackToTheBuiltInOnes()
    {
        QFETCH(std::optional<QString>, saved);
        QFETCH(QString, firstId);
        // Rows without a saved text rely on the fresh store from init(), where the key has not
        // been set.
        if (saved)
            store().setText(kNimbHelpTopicsKey, *saved);
        const auto topics = finish(nimbHelpSaved(family()));
        QVERIFY(topics);
        QVERIFY(!topics->isEmpty());
        QCOMPARE(textOf(member(topics->first(), "id")), firstId);
    }

    void refreshKeepsTheDecodedList()
    {
        server().setAnswer("/api/v1/help/app/elvane",
            answerWith(R"([{"id":"a","title":"A","extra":{"x":1}},"stray",{"id":"b"}])"));
        // The result has two layers: the outer one comes from waiting for the call, the inner one
        // holds topics only if the refresh succeeded. Both are checked before the double
        // dereference.
        const auto fresh = finish(nimbHelpRefresh(family()));
        QVERIFY(fresh && *fresh);
        QCOMPARE(idsOf(**fresh), (QStringList { "a", "b" }));
        // The decoded list is kept, members the page does not read included.
        QCOMPARE(store().text(kNimbHelpTopicsKey),
            std::optional<QString>(R"([{"id":"a","title":"A","extra":{"x":1}},{"id":"b"}])"));
        // One plain GET without a query is the whole exchange, so a refresh that asked twice would
        // fail here.
        const auto requests = server().requestsTo("/api/v1/help/app/elvane");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests[0].method), QStringLiteral("GET"));
        QVERIFY(requests[0].query.empty());
    }

    // A status in the 2xx range is not enough by itself, as the 206 row shows, and neither is a
    // well-formed answer: a list without any topic must not replace a useful saved copy.
    void failedRefreshLeavesTheSavedCopy_data()
    {
        QTest::addColumn<tools::Answer>("answer");
        tools::Answer notUtf8;
        notUtf8.fault = tools::BodyFault::NotUtf8;
        tools::Answer truncated;
        truncated.fault = tools::BodyFault::Truncated;
        tools::Answer slow;
        slow.delayMs = 3000;
        QTest::newRow("empty topics") << answerWith(R"({"topics":[]})");
        QTest::newRow("no objects") << answerWith(R"([1,"two"])");
        QTest::newRow("status 500") << answerStatus(500);
        QTest::newRow("status 304") << answerStatus(304);
        QTest::newRow("status 206") << answerStatus(206);
        QTest::newRow("HTML") << answerWith("<html>maintenance</html>");
        QTest::newRow("not UTF-8") << notUtf8;
        QTest::newRow("cut off") << truncated;
        QTest::newRow("too slow") << slow;
    }

    void failedRefreshLeavesTheSavedCopy()
    {
        QFETCH(tools::Answer, answer);
        server().setAnswer("/api/v1/help/app/elvane", answer);
        store().setText(kNimbHelpTopicsKey, kSavedCopy);
        // Counted after the copy is put in place, so the test's own write is left out. The count
        // catches a refresh that writes the same text again, which comparing the texts would miss.
        const int writes = store().writes;
        const auto fresh = finish(nimbHelpRefresh(family()));
        QVERIFY(fresh);
        QVERIFY(!*fresh);
        QCOMPARE(store().text(kNimbHelpTopicsKey), std::optional(kSavedCopy));
        QCOMPARE(store().writes, writes);
    }

    // No answer is set here, so the sample server's own topics arrive. The refresh still gives
    // nothing when they cannot be stored, which means that topics it returns have also been saved.
    void refreshGivesNothingWhenTheCopyCannotBeKept()
    {
        store().failWrites = true;
        const auto fresh = finish(nimbHelpRefresh(family()));
        QVERIFY(fresh);
        QVERIFY(!*fresh);
    }

    // An answer counts when it is a JSON object, whatever its status, and the status is then added
    // as "_status" after the server's members. Anything else, such as a list, HTML or an empty
    // body, gives no answer at all.
    void postKeepsTheAnswerWhateverTheStatus_data()
    {
        QTest::addColumn<tools::Answer>("answer");
        QTest::addColumn<QByteArray>("expected"); // the answer with its status, or empty for none
        tools::Answer notUtf8 = answerWith(R"({"answer":"x"})");
        notUtf8.fault = tools::BodyFault::NotUtf8;
        tools::Answer truncated = answerWith(R"({"answer":"a long enough answer"})");
        truncated.fault = tools::BodyFault::Truncated;
        tools::Answer slow = answerWith(R"({"answer":"late"})");
        slow.delayMs = 3000;
        QTest::newRow("200") << answerWith(R"({"answer":"Yes","sources":[]})")
                             << QByteArray(R"({"answer":"Yes","sources":[],"_status":200})");
        QTest::newRow("500 with an object")
            << answerWith(R"({"error":"down"})", 500) << QByteArray(R"({"error":"down","_status":500})");
        QTest::newRow("429") << answerWith(R"({"ok":false})", 429)
                             << QByteArray(R"({"ok":false,"_status":429})");
        // The server's text "fine" gives way to the number 201, so callers can trust that
        // "_status" holds the real HTTP status and not something from the body.
        QTest::newRow("the server's own status replaced")
            << answerWith(R"({"_status":"fine"})", 201) << QByteArray(R"({"_status":201})");
        QTest::newRow("500 with HTML") << answerWith("<html>Internal error</html>", 500) << QByteArray();
        QTest::newRow("a list") << answerWith("[1,2]") << QByteArray();
        QTest::newRow("no body") << answerStatus(204) << QByteArray();
        QTest::newRow("not UTF-8") << notUtf8 << QByteArray();
        QTest::newRow("cut off") << truncated << QByteArray();
        QTest::newRow("too slow") << slow << QByteArray();
    }

    void postKeepsTheAnswerWhateverTheStatus()
    {
        QFETCH(tools::Answer, answer);
        QFETCH(QByteArray, expected);
        server().setAnswer("/api/v1/help/ask", answer);
        const auto posted = finish(_post(family(), "ask", Json { { "question", "Why?" } }));
        QVERIFY(posted);
        // An empty expectation stands for no answer. The early return keeps the checks below from
        // reading through an empty optional.
        if (expected.isEmpty()) {
            QVERIFY2(!*posted, (*posted) ? (*posted)->dump().c_str() : "");
            return;
        }
        QVERIFY(*posted);
        // Compared as text and not as JSON, so that the members' order and the place of "_status"
        // at the end count too.
        QCOMPARE(QByteArray::fromStdString((*posted)->dump()), expected);
    }

    // The request mixes curly quotes, a plus sign and a line break, which have to survive the
    // encoding, and the body is read back from what the server received.
    void postSendsTheRequestAsJson()
    {
        Json request = Json::object();
        request["app"] = "elvane";
        request["name"] = "Asha “A” Rao";
        request["contact"] = "+91 98 7654 3210";
        request["message"] = "Line one\nline two";
        const auto posted = finish(_post(family(), "ticket", request));
        QVERIFY(posted && *posted);
        QCOMPARE_JSON(member(**posted, "ok"), true);
        const auto requests = server().requestsTo("/api/v1/help/ticket");
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(QString::fromStdString(requests[0].method), QStringLiteral("POST"));
        QCOMPARE_JSON(Json::parse(requests[0].body), request); // members in the order given
        // HTTP header names ignore case, so the name is lower-cased before comparing. The value is
        // then compared exactly, which leaves no room for an added charset.
        const auto type
            = std::find_if(requests[0].headers.begin(), requests[0].headers.end(), [](const auto& header) {
                  return QByteArray::fromStdString(header.first).toLower() == "content-type";
              });
        QVERIFY(type != requests[0].headers.end());
        QCOMPARE(QString::fromStdString(type->second), QStringLiteral("application/json"));
    }

    void postWithoutServerGivesNothing()
    {
        // Only the server goes away and the app keeps running. The post must still finish, with an
        // empty result instead of a wait without end.
        server().stop();
        const auto posted = finish(_post(family(), "ask", Json::object()));
        QVERIFY(posted);
        QVERIFY(!*posted);
    }
};

// Nothing here opens a window, so the tests run on a core application, which still has the event
// loop that network answers need.
QTEST_GUILESS_MAIN(TestNimbHelp)
#include "test_nimb_help.moc"
