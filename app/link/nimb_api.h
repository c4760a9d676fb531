#pragma once

#include "utils/json_text.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QNetworkAccessManager;
class QNetworkRequest;

namespace elvane {

class NimbClock;

// This app's id in the family: endpoint paths, query values, the profile's "_by" stamp.
inline const QString kNimbAppId = QStringLiteral("elvane");

// The build time of this app in whole minutes since 2026-01-01 00:00 UTC; content versions,
// minimum builds and update offers are numbers of the same kind.
inline constexpr qint64 kElvaneBuild = 491485;

// Query items in the order they are sent.
using NimbQuery = QList<std::pair<QString, QString>>;

// A family server answer that passed every check: its text and the parsed value.
struct NimbJson {
    QString text;
    Json value;
};

using NimbShape = bool (*)(const Json&);
inline bool nimbAnyJson(const Json&)
{
    return true;
}
inline bool nimbIsObject(const Json& value)
{
    return value.is_object();
}

// How long a streamed GET may take and how much of its body it reads. A zero time-out does not
// bound anything.
struct NimbStreamLimits {
    std::chrono::milliseconds whole { 0 }; // from sending to the end of the body
    std::chrono::milliseconds head { 0 }; // from sending to the response head
    std::chrono::milliseconds gap { 0 }; // from the head to the first piece of the body, and between two
    qint64 maxBytes = -1; // a body that grows (or is announced) longer is refused; -1: any length
};

// The response head as far as the family calls read it.
struct NimbHead {
    int status = 0;
    std::optional<qint64> length; // the announced content length, when there is one
};

// How a streamed GET ended.
struct NimbStreamEnd {
    enum Kind {
        Complete, // the whole body arrived
        Stopped, // the head check or the body sink stopped reading
        TimedOut,
        TooLong, // the body passed limits.maxBytes, or its announced length did
        Failed, // a network error, a broken connection, a cut body
    };
    Kind kind = Failed;
    NimbHead head; // status 0 when no head arrived
    qint64 received = 0;
    // The request got through to the server (it was sent, or answered): whatever went wrong
    // after that, the device is not offline.
    bool reached = false;
};

// Strict UTF-8: any malformed sequence gives nothing rather than replacement characters.
std::optional<QString> decodeUtf8Strict(const QByteArray& bytes);

// The family server as every family call sees it: the base address setting, the minute stamp,
// the HTTP clients and the one GET sequence (time-out, status 200, strict UTF-8, JSON shape)
// whose every failure ends in "no value". Nothing here logs, retries or reports.
class NimbApi {
public:
    NimbApi();
    virtual ~NimbApi();
    NimbApi(const NimbApi&) = delete;
    NimbApi& operator=(const NimbApi&) = delete;

    // The family server client of the app that runs.
    static NimbApi& instance();

    // The build-time base address.
    static QString defaultBaseUrl();
    // An absolute https address without a trailing slash, query, fragment or credentials;
    // plain http only for a loopback host, so nothing else travels in the clear.
    static bool isAcceptableBaseUrl(const QString& url);

    QString baseUrl() const { return _baseUrl; }
    // Takes the override from "--family-server URL" (or "--family-server=URL") in the
    // command line, else from ELVANE_FAMILY_SERVER; an unacceptable one gives the default.
    void configure(const QStringList& arguments);
    // False, with the address unchanged, for an unacceptable one.
    bool setBaseUrl(const QString& url);

    // base + path, then the query items encoded as query components, in the given order.
    QUrl url(const QString& path, const NimbQuery& query = {}) const;
    // The same with "t" = the minute stamp appended to the query.
    QUrl stampedUrl(const QString& path, NimbQuery query = {}) const;
    // Whole minutes since the Unix epoch on the clock.
    qint64 minuteStamp() const;

    const NimbClock& clock() const { return *_clock; }
    // The clock minute stamps are read from; the system clock until the app hands over its own,
    // which must outlive this client.
    void setClock(const NimbClock& clock) { _clock = &clock; }

    // A client for one call or one series of calls: no redirects followed, no cookies kept.
    std::unique_ptr<QNetworkAccessManager> newClient() const;

    // GET that hands the body to `sink` piece by piece as it arrives, never holding more than a
    // piece of it; `headCheck` sees the head first and may refuse it. Either stops the transfer by
    // answering false. Time-outs and the length limit end it too, and say so.
    QCoro::Task<NimbStreamEnd> stream(QNetworkAccessManager& client, QUrl url, NimbStreamLimits limits,
        std::function<bool(QByteArrayView)> sink, std::function<bool(const NimbHead&)> headCheck = {}) const;

    // GET with `timeout` bounding the whole exchange; the body only for a complete status 200 of
    // at most `maxBytes` (reading stops as soon as it grows longer). `reached`, when given, is set
    // to whether the request got through to the server.
    QCoro::Task<std::optional<QByteArray>> fetch(QNetworkAccessManager& client, QUrl url,
        std::chrono::milliseconds timeout, qint64 maxBytes = jsonLimits::familyAnswer.bytes,
        bool* reached = nullptr) const;
    // The same, decoded strictly as UTF-8.
    QCoro::Task<std::optional<QString>> fetchText(QNetworkAccessManager& client, QUrl url,
        std::chrono::milliseconds timeout, qint64 maxBytes = jsonLimits::familyAnswer.bytes) const;
    // The same, parsed as JSON within `limits` (whose size also caps the reading) whose value
    // passes `shape`.
    QCoro::Task<std::optional<NimbJson>> fetchJson(QNetworkAccessManager& client, QUrl url,
        std::chrono::milliseconds timeout, NimbShape shape, JsonLimits limits = jsonLimits::familyAnswer,
        bool* reached = nullptr) const;
    // fetchJson with a client opened for this request and closed when it ends.
    QCoro::Task<std::optional<NimbJson>> fetchJson(QUrl url, std::chrono::milliseconds timeout,
        NimbShape shape = nimbAnyJson, JsonLimits limits = jsonLimits::familyAnswer,
        bool* reached = nullptr) const;

protected:
    // Every request passes through here before it is sent; the client adds nothing of its own.
    virtual void prepare(QNetworkRequest& request) const;
    // The time-out a request really gets for the nominal one it was given.
    virtual std::chrono::milliseconds timeoutFor(std::chrono::milliseconds nominal) const { return nominal; }

private:
    QString _baseUrl;
    const NimbClock* _clock;

public:
    // What the server said to a POST, whatever its status.
    struct Posted {
        int status = 0;
        QByteArray body;
    };
    // POSTs `json` as "application/json" with a client opened for this request, `timeout`
    // bounding the whole exchange. Nothing when no HTTP answer came in time; `reached`, when
    // given, is set to whether the request got through to the server.
    QCoro::Task<std::optional<Posted>> post(
        QUrl url, QByteArray json, std::chrono::milliseconds timeout, bool* reached = nullptr) const;
};

} // namespace elvane
