// The sample files of the local family server are what demos run on: they must pass the app's
// own checks, and every endpoint must answer from them.

#include "nimb_test_support.h"

#include "link/nimb_apps.h"
#include "link/nimb_archive.h"
#include "link/nimb_content.h"
#include "link/nimb_registry.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include "test_app.h"
#include "update_signing.h"

using namespace elvane;
using namespace elvane::testing;
using namespace std::chrono_literals;

namespace {

// The parameters are taken by value because a coroutine keeps its own copies across the
// suspension, where references to a caller's temporaries could dangle. An HTTP error status is
// returned like any other, with its body, so a case can check a refusal too.
QCoro::Task<std::pair<int, QByteArray>> post(QUrl url, QByteArray body)
{
    QNetworkAccessManager client;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Declared after the client so that it is destroyed first; the manager owns its replies as
    // children and would otherwise delete this one before the pointer does.
    std::unique_ptr<QNetworkReply> reply(client.post(request, body));
    // If no answer arrives within the limit, the status attribute is unset and reads as 0, which
    // fails the caller's comparison with 200 or 400.
    co_await qCoro(reply.get()).waitForFinished(10s);
    co_return std::pair { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->readAll() };
}

} // namespace

class TestFamilySamples : public QObject {
    Q_OBJECT

    std::unique_ptr<elvane::testing::TestApp> _app; // a fresh app per case: the family layer starts anew

    // Started once and shared by the cases, unlike the app, which is replaced around each of them.
    std::unique_ptr<LocalFamily> _family;

    NimbApi& api() { return _family->api; }

private slots:
    // Qt Test calls this after initTestCase and before each test function, and again for each data
    // row.
    void init()
    {
        _app = std::make_unique<elvane::testing::TestApp>(
            elvane::testing::TestAppOptions { .loadData = false });
    }
    // Also runs after a failed check, so a case that returned early leaves no app behind.
    void cleanup() { _app.reset(); }

    void initTestCase()
    {
        _family = std::make_unique<LocalFamily>(false, QStringLiteral(NIMB_SAMPLE_DIR));
        // A failure here makes Qt Test skip the cases, which use the server without checking it
        // again.
        QVERIFY(_family->started);
    }

    void registryApplies()
    {
        // Must outlive the registry, whose callback hands out its address.
        MemoryPreferences preferences;
        NimbRegistry registry(api(), [&] { return &preferences; }, {});
        QCOMPARE(finish(registry.refresh()), std::optional(true));
        // The exact count ties this case to the sample registry: adding or removing an app there
        // means changing it here.
        QCOMPARE(nimbApps().size(), 21);
        const auto self = nimbAppById("elvane");
        QVERIFY(self && self->windows);
        QCOMPARE(self->aboutTexts.value("hi"),
            QStringLiteral("टैरो कार्ड और रमल / प्रश्न — सवाल पूछें, जवाब पढ़ें। बिना इंटरनेट चलता है।"));
        const QString zip = QString::fromStdString((*self->windows)["zip"].get<std::string>());
        QCOMPARE(zip, _family->base() + "/static/updates/elvane-491485.zip");

        const auto archive = finish(api().fetch(*api().newClient(), QUrl(zip), 30s));
        QVERIFY(archive && *archive);
        // A ZIP file opens with a local file header and closes with an end-of-directory record, so
        // an archive cut short fails the last check. Entry names are stored uncompressed, which
        // lets the raw bytes be searched for one.
        QVERIFY((*archive)->startsWith("PK\x03\x04"));
        QVERIFY((*archive)->contains("README.txt"));
        QVERIFY((*archive)->contains("PK\x05\x06"));

        // Sealed as the app checks it: as build 491485 of elvane, and as nothing else.
        QTemporaryDir dir;
        const QString path = dir.filePath("elvane-491485.zip");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(**archive) == (*archive)->size());
        // Closing flushes the buffered bytes; the seal check below opens the file by its path and
        // needs all of them.
        file.close();
        const Json& windows = *self->windows;
        NimbArchiveSeal seal;
        // Size, digest and signature come from the registry entry, not from the downloaded bytes,
        // so the case shows that the two samples agree.
        seal.size = windows["size"].get<qint64>();
        seal.sha256
            = NimbArchiveSeal::sha256FromHex(QString::fromStdString(windows["sha256"].get<std::string>()));
        seal.signature
            = NimbArchiveSeal::signatureFromBase64(QString::fromStdString(windows["sig"].get<std::string>()));
        const QByteArray key = QByteArray::fromStdString(tools::testUpdatePublicKey());
        // Same file, seal and key in all three calls: only the build number changes in the second
        // and only the app id in the third, so each must be bound by the seal.
        QVERIFY(nimbArchiveIsGenuine(path, "elvane", 491485, seal, key));
        QVERIFY(!nimbArchiveIsGenuine(path, "elvane", 491486, seal, key));
        QVERIFY(!nimbArchiveIsGenuine(path, "jyotil", 491485, seal, key));
    }

    void contentStoresTheUsableFiles()
    {
        MemoryPreferences preferences;
        QTemporaryDir dir;
        NimbContent content(
            api(), [&] { return &preferences; }, dir.path());
        // The count alone would not tell which files were stored, so the folder is checked for
        // both expected names and for the absence of the third.
        QCOMPARE(finish(content.refresh()), std::optional(2));
        QVERIFY(QFile::exists(dir.filePath("tarot/spreads.json")));
        QVERIFY(QFile::exists(dir.filePath("ramal/notes.json")));
        QVERIFY(!QFile::exists(dir.filePath("tarot/decks.json")));
    }

    void helpTopicsAndAnswers()
    {
        const auto topics = finish(api().fetchJson(api().url("/api/v1/help/app/elvane"), 8s, nimbIsObject));
        QVERIFY(topics && *topics);
        QVERIFY((*topics)->value["topics"].size() >= 1);

        const auto asked = finish(
            post(api().url("/api/v1/help/ask"), R"({"app":"elvane","question":"How?","lang":"hi"})"));
        QVERIFY(asked);
        QCOMPARE(asked->first, 200);
        QVERIFY(Json::parse(asked->second.toStdString())["answer"].is_string());

        const auto ticket = finish(post(api().url("/api/v1/help/ticket"),
            R"({"app":"elvane","name":"A","contact":"a@example.test","message":"Hello"})"));
        QVERIFY(ticket);
        QCOMPARE(ticket->first, 200);
        QVERIFY(Json::parse(ticket->second.toStdString())["ok"] == true);

        // Only the app id is sent, without the name, contact and message of the accepted ticket;
        // the refusal must still carry a JSON object.
        const auto refused = finish(post(api().url("/api/v1/help/ticket"), R"({"app":"elvane"})"));
        QVERIFY(refused);
        QCOMPARE(refused->first, 400);
        QVERIFY(Json::parse(refused->second.toStdString()).is_object());
    }

    void placementsByLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("firstId");
        QTest::newRow("own feed") << "hi"
                                  << "welcome-hi";
        // No feed of its own is expected for "mr": the first item is "welcome", where "hi" gets
        // "welcome-hi".
        QTest::newRow("the app's feed") << "mr"
                                        << "welcome";
    }

    void placementsByLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, firstId);
        const auto feed = finish(
            api().fetchJson(api().url("/api/v1/apps/placements", { { "app", "elvane" }, { "lang", lang } }),
                8s, [](const Json& value) { return value.is_object() && member(value, "ok") == true; }));
        QVERIFY(feed && *feed);
        // Only the first item is compared, so the order of the sample feed matters but its length
        // does not.
        QCOMPARE(textOf((*feed)->value["items"][0]["id"]), firstId);
    }
};

// Gives the cases an event loop for their network calls without needing a display.
QTEST_GUILESS_MAIN(TestFamilySamples)
#include "test_family_samples.moc"
