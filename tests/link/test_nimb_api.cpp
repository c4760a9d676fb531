#include "fakes.h"
#include "nimb_test_support.h"

#include "link/nimb_api.h"
#include "link/nimb_clock.h"

#include <QNetworkAccessManager>
#include <QTest>

using namespace elvane;
using namespace elvane::testing;
using namespace std::chrono_literals;

class TestNimbApi : public QObject {
    Q_OBJECT

private slots:
    void acceptsOnlySafeBaseAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://talven.app" << true;
        QTest::newRow("https with a folder") << "https://talven.app/family" << true;
        QTest::newRow("https with a port") << "https://talven.app:8443" << true;
        QTest::newRow("trailing slash") << "https://talven.app/" << false;
        QTest::newRow("http elsewhere") << "http://talven.app" << false;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8765" << true;
        QTest::newRow("http localhost") << "http://localhost:8765" << true;
        QTest::newRow("http ::1") << "http://[::1]:8765" << true;
        QTest::newRow("http other loopback") << "http://127.0.0.2:8765" << false;
        QTest::newRow("localhost lookalike") << "http://localhost.talven.app" << false;
        QTest::newRow("credentials") << "https://user:secret@talven.app" << false;
        QTest::newRow("query") << "https://talven.app?x=1" << false;
        QTest::newRow("fragment") << "https://talven.app#top" << false;
        QTest::newRow("other scheme") << "ftp://talven.app" << false;
        QTest::newRow("no host") << "https://" << false;
        QTest::newRow("relative") << "talven.app" << false;
        QTest::newRow("empty") << "" << false;
    }

    void acceptsOnlySafeBaseAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(NimbApi::isAcceptableBaseUrl(url), accepted);
        NimbApi api;
        QCOMPARE(api.setBaseUrl(url), accepted);
        QCOMPARE(api.baseUrl(), accepted ? url : NimbApi::defaultBaseUrl());
    }

    void takesTheOverrideFromCommandLineThenEnvironment_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected");
        const QString local = QStringLiteral("http://127.0.0.1:8765");
        const QString other = QStringLiteral("https://mirror.talven.app");
        QTest::newRow("none") << QStringList { "elvane" } << "" << NimbApi::defaultBaseUrl();
        QTest::newRow("environment") << QStringList { "elvane" } << other << other;
        QTest::newRow("option") << QStringList { "elvane", "--family-server", local } << "" << local;
        QTest::newRow("option with =") << QStringList { "elvane", "--family-server=" + local } << "" << local;
        QTest::newRow("option before environment")
            << QStringList { "elvane", "--family-server", local } << other << local;
        QTest::newRow("invalid option") << QStringList { "elvane", "--family-server", "http://talven.app" }
                                        << other << NimbApi::defaultBaseUrl();
        QTest::newRow("invalid environment")
            << QStringList { "elvane" } << "https://talven.app/" << NimbApi::defaultBaseUrl();
        QTest::newRow("option without value")
            << QStringList { "elvane", "--family-server" } << "" << NimbApi::defaultBaseUrl();
    }

    void takesTheOverrideFromCommandLineThenEnvironment()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        qputenv("ELVANE_FAMILY_SERVER", environment.toUtf8());
        NimbApi api;
        api.setBaseUrl(QStringLiteral("https://before.talven.app"));
        api.configure(arguments);
        qunsetenv("ELVANE_FAMILY_SERVER");
        QCOMPARE(api.baseUrl(), expected);
    }

    // The placements call as the help and placements features make it: query keys in order,
    // values encoded as query components.
    void sendsQueryItemsInOrderAsComponents()
    {
        LocalFamily family;
        QVERIFY(family.started);
        family.server->setAnswer("/api/v1/apps/placements", answerWith(R"({"ok":true,"items":[]})"));
        const auto got = finish(family.api.fetchJson(
            family.api.url("/api/v1/apps/placements", { { "app", "elvane" }, { "lang", "mr" } }), 8s,
            nimbIsObject));
        QVERIFY(got && *got);
        const auto odd = finish(family.api.fetchJson(
            family.api.url("/api/v1/apps/placements", { { "app", "elvane" }, { "lang", "a b&c=d+é/#" } }),
            8s));
        QVERIFY(odd && *odd);

        const auto requests = family.server->requestsTo("/api/v1/apps/placements");
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(QString::fromStdString(requests[0].query), QStringLiteral("app=elvane&lang=mr"));
        const std::vector<std::pair<std::string, std::string>> items { { "app", "elvane" },
            { "lang", "a b&c=d+é/#" } };
        QVERIFY(requests[1].queryItems == items);
        for (const auto& request : requests) {
            for (const auto& [name, value] : request.headers)
                QVERIFY2(name != "Cookie" && name != "Authorization", name.c_str());
        }
    }

    void acceptsOnlyStatus200_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("200") << 200 << true;
        QTest::newRow("206 partial") << 206 << false;
        QTest::newRow("304 not modified") << 304 << false;
        QTest::newRow("302 redirect") << 302 << false;
        QTest::newRow("404") << 404 << false;
        QTest::newRow("500") << 500 << false;
    }

    void acceptsOnlyStatus200()
    {
        QFETCH(int, status);
        QFETCH(bool, accepted);
        LocalFamily family;
        QVERIFY(family.started);
        family.server->setAnswer("/static/nimb-apps.json", answerWith(R"({"apps":[]})", status));
        const auto client = family.api.newClient();
        const auto got
            = finish(family.api.fetch(*client, family.api.stampedUrl("/static/nimb-apps.json"), 20s));
        QVERIFY2(got, "the call did not end");
        QCOMPARE(got->has_value(), accepted);
    }

    void refusesBrokenBodies_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("textAccepted");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("sound") << int(tools::BodyFault::None) << QByteArray(R"({"a":"ठीक"})") << true << true;
        QTest::newRow("not UTF-8") << int(tools::BodyFault::NotUtf8) << QByteArray(R"({"a":"ठीक"})") << false
                                   << false;
        QTest::newRow("cut off") << int(tools::BodyFault::Truncated) << QByteArray(R"({"a":"ठीक"})") << false
                                 << false;
        QTest::newRow("not JSON") << int(tools::BodyFault::None) << QByteArray("<html>busy</html>") << true
                                  << false;
        QTest::newRow("not the shape") << int(tools::BodyFault::None) << QByteArray("[1,2]") << true << false;
    }

    void refusesBrokenBodies()
    {
        QFETCH(int, fault);
        QFETCH(QByteArray, body);
        QFETCH(bool, textAccepted);
        QFETCH(bool, accepted);
        LocalFamily family;
        QVERIFY(family.started);
        auto answer = answerWith(body.toStdString());
        answer.fault = tools::BodyFault(fault);
        family.server->setAnswer("/api/v1/help/app/elvane", answer);
        const auto client = family.api.newClient();
        const auto text
            = finish(family.api.fetchText(*client, family.api.url("/api/v1/help/app/elvane"), 8s));
        QVERIFY2(text, "the call did not end");
        QCOMPARE(text->has_value(), textAccepted);
        const auto got
            = finish(family.api.fetchJson(family.api.url("/api/v1/help/app/elvane"), 8s, nimbIsObject));
        QVERIFY2(got, "the call did not end");
        QCOMPARE(got->has_value(), accepted);
        if (accepted)
            QCOMPARE(got->value().text, QString::fromUtf8(body));
    }

    void decodesUtf8Strictly_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Devanagari") << QByteArray("नमस्ते") << true;
        QTest::newRow("lone continuation byte") << QByteArray("a\x80z") << false;
        QTest::newRow("sequence cut at the end") << QByteArray("ok\xE0\xA4") << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
    }

    void decodesUtf8Strictly()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(decodeUtf8Strict(bytes).has_value(), valid);
    }

    // The time-out bounds the whole exchange: a late head and a body that keeps trickling in
    // both end the call with nothing.
    void slowAnswersEndAtTheTimeout_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("dribbleMs");
        QTest::newRow("late head") << 60000 << 0;
        QTest::newRow("trickling body") << 0 << 250;
    }

    void slowAnswersEndAtTheTimeout()
    {
        QFETCH(int, delayMs);
        QFETCH(int, dribbleMs);
        LocalFamily family;
        QVERIFY(family.started);
        tools::Answer slow = answerWith("{\"pad\":\"" + std::string(4000, 'x') + "\"}");
        slow.delayMs = delayMs;
        slow.dribbleMs = dribbleMs;
        family.server->setAnswer("/static/nimb-apps.json", slow);
        family.api.timeoutScale = 0.05; // 20 s become 1 s
        const auto got
            = finish(family.api.fetchJson(family.api.stampedUrl("/static/nimb-apps.json"), 20s), 15000);
        QVERIFY2(got, "the time-out did not end the call");
        QVERIFY(!got->has_value());
    }

    // A body longer than the caller's limit is refused, and reading stops there: with an
    // announced length at the head, without one as soon as the body has grown past the limit.
    void stopsReadingPastTheLimit_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("length announced") << false;
        QTest::newRow("length not announced") << true;
    }

    void stopsReadingPastTheLimit()
    {
        QFETCH(bool, chunked);
        LocalFamily family;
        QVERIFY(family.started);
        constexpr qint64 limit = 100 * 1024;
        tools::Answer huge = answerWith("{\"pad\":\"" + std::string(8 * 1024 * 1024, 'x') + "\"}");
        huge.chunked = chunked;
        family.server->setAnswer("/static/nimb-apps.json", huge);
        const auto client = family.api.newClient();
        const NimbStreamLimits limits { .whole = 20s, .maxBytes = limit };
        const std::function<bool(QByteArrayView)> sink = [](QByteArrayView) { return true; };
        const auto end
            = finish(family.api.stream(*client, family.api.url("/static/nimb-apps.json"), limits, sink));
        QVERIFY2(end, "the call did not end");
        QCOMPARE(end->kind, NimbStreamEnd::TooLong);
        QCOMPARE(end->head.status, 200);
        QVERIFY2(end->received <= limit + 64 * 1024, qPrintable(QString::number(end->received)));

        const auto whole
            = finish(family.api.fetch(*client, family.api.url("/static/nimb-apps.json"), 20s, limit));
        QVERIFY(whole && !whole->has_value());
        // The family's every JSON answer has a cap of its own, far below this body.
        const auto json = finish(family.api.fetchJson(family.api.url("/static/nimb-apps.json"), 20s));
        QVERIFY(json && !json->has_value());
    }

    void trustsOnlyTheCertificateItIsGiven()
    {
        LocalFamily family(/*https=*/true);
        QVERIFY(family.started);
        QVERIFY(family.base().startsWith("https://127.0.0.1:"));
        family.server->setAnswer("/api/v1/help/app/elvane", answerWith(R"({"topics":[]})"));
        const auto trusted
            = finish(family.api.fetchJson(family.api.url("/api/v1/help/app/elvane"), 8s, nimbIsObject));
        QVERIFY(trusted && trusted->has_value());

        NimbApi stranger; // without the test server's certificate
        QVERIFY(stranger.setBaseUrl(family.base()));
        const auto refused
            = finish(stranger.fetchJson(stranger.url("/api/v1/help/app/elvane"), 8s, nimbIsObject));
        QVERIFY(refused && !refused->has_value());
    }

    void minuteStampIsWholeMinutesOfTheClock()
    {
        NimbApi api;
        ManualClock clock(60'000 * 29'000'000LL + 59'999);
        api.setClock(clock);
        QCOMPARE(api.minuteStamp(), 29'000'000LL);
        clock.ms += 1;
        QCOMPARE(api.minuteStamp(), 29'000'001LL);
        QCOMPARE(api.stampedUrl("/static/nimb-apps.json").query(), QStringLiteral("t=29000001"));
    }
};

QTEST_GUILESS_MAIN(TestNimbApi)
#include "test_nimb_api.moc"
