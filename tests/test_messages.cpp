/*
 * Drives the app's message queue with show, triggerAction and dismiss, and watches which message
 * is current. A message shown while another is up waits for it to go. init and cleanup give each
 * test its own app, so no message carries over.
 */
#include "test_app.h"
#include "utils/messages.h"

#include <QSignalSpy>
#include <QTest>

using namespace elvane;
using namespace elvane::testing;
using namespace std::chrono_literals;

class TestMessages : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> _app;
    Messages& messages() { return _app->app().messages(); }

private slots:
    void init() { _app = std::make_unique<TestApp>(TestAppOptions { .loadData = false }); }
    void cleanup() { _app.reset(); }

    void messagesWaitTheirTurn()
    {
        int undone = 0;
        messages().show("Copied");
        messages().show(
            "Deleted", "Undo", [&] { ++undone; }, Messages::kUntilAnswered);
        QCOMPARE(messages().text(), QString("Copied"));
        QVERIFY(messages().action().isEmpty());
        // A plain message goes by itself; the next one takes its place.
        QTRY_COMPARE(messages().text(), QString("Deleted"));
        QCOMPARE(messages().action(), QString("Undo"));
        QVERIFY(messages().persistent());
        // Runs the callback and takes the message away in one step, which leaves the queue empty.
        messages().triggerAction();
        QCOMPARE(undone, 1);
        QVERIFY(!messages().showing());
        messages().triggerAction(); // nothing shown: nothing runs
        QCOMPARE(undone, 1);
    }

    void aMessageThatStaysGoesOnlyWhenAnswered()
    {
        bool ran = false;
        messages().show(
            "Update downloaded", "Restart now", [&] { ran = true; }, Messages::kUntilAnswered);
        // Created after show, so the signal for the message's own appearance is not counted.
        QSignalSpy changed(&messages(), &Messages::currentChanged);
        // The wait is meant to run out: qWaitFor returns false when nothing changed for 200 ms
        // longer than kShortTime.
        QVERIFY(!QTest::qWaitFor(
            [&] { return changed.count() > 0; }, int((Messages::kShortTime + 200ms).count())));
        QVERIFY(messages().showing());
        // Dismissing closes the message without running its action, so `ran` stays false.
        messages().dismiss();
        QVERIFY(!messages().showing());
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
