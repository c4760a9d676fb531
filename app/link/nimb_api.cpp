/*
 * Talks to the family server over HTTP and gives back bytes, text or checked JSON. Requests start
 * from a base URL that must pass one acceptance test, with path and query added by `url`. GETs run
 * through `stream`, which hands the body to a sink piece by piece while watching size and time;
 * `fetch` collects those pieces, and the text and JSON readers build on `fetch`. `post` stands
 * apart and waits for the whole reply. Failures come back as empty optionals or an end kind, and
 * `reached` tells separately whether the request got out at all.
 */
#include "nimb_api.h"

#include "elvane_app.h"
#include "link/nimb_clock.h"
#include "link/nimb_family.h"

#include <QCoro/QCoroNetworkReply>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <coroutine>

namespace elvane {

namespace {

const SystemClock& systemClock()
{
    // Made on first use and kept until the process ends, so the plain pointer a new NimbApi takes
    // to it stays valid.
    static const SystemClock clock;
    return clock;
}

bool isLoopbackHost(const QString& host)
{
    // An exact match is enough for case and brackets, because QUrl gives the host in lower case
    // and an IPv6 host without its brackets.
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host == QLatin1String("localhost");
}

// The override the user gave, command line first; empty when none.
QString overrideFrom(const QStringList& arguments)
{
    const QString option = QStringLiteral("--family-server");
    // Starts at 1 to skip the program's name; the first match wins. An option standing last
    // without a value gives an empty text and does not fall through to the environment, so
    // `configure` then takes the default server.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option)
            return i + 1 < arguments.size() ? arguments[i + 1] : QString();
        if (arguments[i].startsWith(option + QLatin1Char('=')))
            return arguments[i].mid(option.size() + 1);
    }
    return qEnvironmentVariable("ELVANE_FAMILY_SERVER");
}

QString component(const QString& text)
{
    // Encodes separators too: a value "a&b" becomes "a%26b", so it cannot split into two query
    // items.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// How much of a body is taken from the reply at a time, and how much the reply may hold unread:
// a body never sits in memory whole unless its reader keeps it.
constexpr qint64 kPiece = 64 * 1024;

// A deadline that a zero time-out leaves open.
QDeadlineTimer deadlineIn(std::chrono::milliseconds timeout)
{
    return timeout.count() > 0 ? QDeadlineTimer(timeout) : QDeadlineTimer(QDeadlineTimer::Forever);
}

} // namespace

// Wakes a streamed GET when its reply has something new (a head, a piece of body, its end) or
// its wait has run out. A reply signals several times in a row; however many signals come, the
// waiting coroutine is resumed once, later from the event loop, and never after this is gone
// (the resumption is posted to this object, so it dies with it).
class NimbReplyEvents : public QObject {
    Q_OBJECT

public:
    NimbReplyEvents()
    {
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, &NimbReplyEvents::wake);
    }

    void changed()
    {
        // Kept even when nobody waits: a signal that comes while the coroutine is busy makes the
        // next wait return at once instead of being lost.
        _pending = true;
        wake();
    }

    // Waits until something has changed since the last wait, or `wait` has passed (below zero:
    // no bound).
    auto next(std::chrono::milliseconds wait)
    {
        struct Awaiter {
            NimbReplyEvents& events;
            std::chrono::milliseconds wait;
            // Does not suspend when a change is already noted.
            bool await_ready() const noexcept { return events._pending; }
            void await_suspend(std::coroutine_handle<> waiter) noexcept
            {
                events._waiter = waiter;
                // A wait that runs out wakes the coroutine without setting `_pending`, so the
                // waiter learns nothing of the cause and must look at its own deadlines.
                if (wait.count() >= 0)
                    events._timer.start(wait);
            }
            void await_resume() noexcept
            {
                events._pending = false;
                events._timer.stop();
            }
        };
        return Awaiter { *this, wait };
    }

private:
    void wake()
    {
        if (!_waiter || _wakeQueued)
            return;
        _wakeQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Both fields are cleared before resuming, since the coroutine may reach its next
                // wait inside `resume` and store itself again. It may also run to its end there
                // and destroy this object, so nothing here may be touched afterwards.
                _wakeQueued = false;
                if (const auto waiter = std::exchange(_waiter, {}))
                    waiter.resume();
            },
            Qt::QueuedConnection);
    }

    bool _pending = false;
    bool _wakeQueued = false;
    // Not owned; empty while no coroutine waits.
    std::coroutine_handle<> _waiter;
    QTimer _timer;
};

NimbApi::NimbApi()
    : _baseUrl(defaultBaseUrl())
    , _clock(&systemClock())
{
}

NimbApi::~NimbApi() = default;

NimbApi& NimbApi::instance()
{
    // Needs a running app: `ElvaneApp::current` ends the process when there is none.
    return ElvaneApp::current().family().api();
}

QString NimbApi::defaultBaseUrl()
{
    return QStringLiteral(ELVANE_FAMILY_SERVER_DEFAULT);
}

bool NimbApi::isAcceptableBaseUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    // `url` appends paths directly to this text's path, so a closing slash would be doubled, and a
    // query or fragment has no place in a base.
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() || text.endsWith(QLatin1Char('/')))
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain http is accepted for this machine only.
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void NimbApi::configure(const QStringList& arguments)
{
    const QString wanted = overrideFrom(arguments);
    // An unacceptable override, the empty one included, falls back to the default without a word;
    // `setBaseUrl` instead keeps the current address and gives false.
    _baseUrl = isAcceptableBaseUrl(wanted) ? wanted : defaultBaseUrl();
}

bool NimbApi::setBaseUrl(const QString& url)
{
    if (!isAcceptableBaseUrl(url))
        return false;
    _baseUrl = url;
    return true;
}

QUrl NimbApi::url(const QString& path, const NimbQuery& query) const
{
    // The base may have a path of its own: "/v1" with the path "/list" gives "/v1/list".
    QUrl url(_baseUrl);
    // Tolerant: a "?" or "#" inside a path from the server stays part of the path.
    url.setPath(url.path() + path, QUrl::TolerantMode);
    if (!query.isEmpty()) {
        QStringList items;
        for (const auto& [key, value] : query)
            items << component(key) + QLatin1Char('=') + component(value);
        // The items are already percent-encoded; strict mode takes them as they are.
        url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}

QUrl NimbApi::stampedUrl(const QString& path, NimbQuery query) const
{
    // The query is this method's own copy, so the stamp does not reach the caller's list. Equal
    // queries give equal URLs within one minute and different ones in the next.
    query.append({ QStringLiteral("t"), QString::number(minuteStamp()) });
    return url(path, query);
}

qint64 NimbApi::minuteStamp() const
{
    // Whole minutes, rounded down: 125000 ms gives 2.
    return _clock->nowMs() / 60000;
}

std::unique_ptr<QNetworkAccessManager> NimbApi::newClient() const
{
    auto client = std::make_unique<QNetworkAccessManager>();
    // A redirect is an answer other than 200 like any other, not a second request.
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return client;
}

// Does nothing here. `stream` and `post` call it last before sending, after the cookie attributes
// are set, so what it changes on the request stands.
void NimbApi::prepare(QNetworkRequest&) const
{
}

// The client is held by reference and must outlive the task. An empty sink drops the body and an
// empty head check accepts any head; either one giving false ends the transfer as Stopped.
QCoro::Task<NimbStreamEnd> NimbApi::stream(QNetworkAccessManager& client, QUrl url, NimbStreamLimits limits,
    std::function<bool(QByteArrayView)> sink, std::function<bool(const NimbHead&)> headCheck) const
{
    QNetworkRequest request(url);
    // Requests carry no credentials: cookies are neither sent nor kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    prepare(request);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        client.get(request), [](QNetworkReply* r) { r->deleteLater(); });
    // Bounds the unread bytes: when the sink is slow, Qt stops taking more from the network
    // instead of piling it up.
    reply->setReadBufferSize(kPiece);
    // Declared after the reply so that it is destroyed first, taking its connections with it.
    NimbReplyEvents events;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &events, &NimbReplyEvents::changed);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &events, &NimbReplyEvents::changed);
    QObject::connect(reply.get(), &QNetworkReply::finished, &events, &NimbReplyEvents::changed);
    NimbStreamEnd end;
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &events, [&end] { end.reached = true; });

    // Zero means no bound, so it goes round `timeoutFor` and reaches `deadlineIn` unchanged.
    const auto scaled = [this](std::chrono::milliseconds t) { return t.count() > 0 ? timeoutFor(t) : t; };
    const QDeadlineTimer whole = deadlineIn(scaled(limits.whole));
    // `step` bounds the wait for the head first, then the gap between pieces; `whole` runs on
    // unchanged beside it.
    QDeadlineTimer step = deadlineIn(scaled(limits.head));
    bool headSeen = false;
    const auto stop = [&](NimbStreamEnd::Kind kind) {
        reply->abort();
        end.kind = kind;
        return end;
    };

    // Each pass reads the reply's state afresh, whatever signal woke it. The order matters: body
    // bytes are drained before the end is tested, and the end is tested before the deadlines, so a
    // reply that finished just in time is not called late.
    for (;;) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!headSeen && status.isValid()) {
            headSeen = true;
            end.reached = true;
            end.head.status = status.toInt();
            bool known = false;
            const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known)
                end.head.length = length;
            // Asked before the length test, so a refused status ends as Stopped even when its
            // announced body is too long.
            if (headCheck && !headCheck(end.head))
                co_return stop(NimbStreamEnd::Stopped);
            if (limits.maxBytes >= 0 && end.head.length && *end.head.length > limits.maxBytes)
                co_return stop(NimbStreamEnd::TooLong);
            step = deadlineIn(scaled(limits.gap));
        }
        if (headSeen) {
            while (reply->bytesAvailable() > 0) {
                const QByteArray piece = reply->read(kPiece);
                end.received += piece.size();
                // Counted as well as announced, because the length may be missing. With a limit of
                // 100000, two full pieces make 131072: the first has reached the sink, the second
                // has not.
                if (limits.maxBytes >= 0 && end.received > limits.maxBytes)
                    co_return stop(NimbStreamEnd::TooLong);
                if (sink && !sink(piece))
                    co_return stop(NimbStreamEnd::Stopped);
                // Restarted once the sink is done, so its own working time counts against `whole`
                // but not against the gap.
                step = deadlineIn(scaled(limits.gap));
            }
        }
        if (reply->isFinished())
            break;
        qint64 wait = -1; // no bound
        // The nearer deadline wins: 5000 ms left overall and 1200 ms for the step give a wait of
        // 1200.
        for (const QDeadlineTimer& deadline : { whole, step }) {
            if (!deadline.isForever())
                wait = wait < 0 ? deadline.remainingTime() : std::min(wait, deadline.remainingTime());
        }
        if (wait == 0)
            co_return stop(NimbStreamEnd::TimedOut);
        co_await events.next(std::chrono::milliseconds(wait));
    }
    // Qt reports statuses such as 404 as errors, so they end as Failed although the body went to
    // the sink; `end.head.status` still tells which it was.
    end.kind = reply->error() == QNetworkReply::NoError && headSeen ? NimbStreamEnd::Complete
                                                                    : NimbStreamEnd::Failed;
    co_return end;
}

QCoro::Task<std::optional<QByteArray>> NimbApi::fetch(QNetworkAccessManager& client, QUrl url,
    std::chrono::milliseconds timeout, qint64 maxBytes, bool* reached) const
{
    QByteArray body;
    // Named, not temporaries of the awaited call: this compiler destroys such temporaries twice.
    const NimbStreamLimits limits { .whole = timeout, .maxBytes = maxBytes };
    // Never refuses a piece; the size limit is kept by `stream`.
    const std::function<bool(QByteArrayView)> sink = [&body](QByteArrayView piece) {
        body.append(piece);
        return true;
    };
    const std::function<bool(const NimbHead&)> headCheck = [&body, maxBytes](const NimbHead& head) {
        // Only a 200 is read at all; an announced length within the limit is room made once.
        if (head.status == 200 && head.length && maxBytes >= 0 && *head.length <= maxBytes)
            body.reserve(*head.length);
        return head.status == 200;
    };
    const NimbStreamEnd end = co_await stream(client, std::move(url), limits, sink, headCheck);
    if (reached)
        *reached = end.reached;
    // A partly filled body is dropped, so callers get the whole of it or nothing.
    if (end.kind != NimbStreamEnd::Complete)
        co_return std::nullopt;
    co_return body;
}

QCoro::Task<std::optional<QString>> NimbApi::fetchText(
    QNetworkAccessManager& client, QUrl url, std::chrono::milliseconds timeout, qint64 maxBytes) const
{
    const auto body = co_await fetch(client, std::move(url), timeout, maxBytes);
    if (!body)
        co_return std::nullopt;
    co_return decodeUtf8Strict(*body);
}

QCoro::Task<std::optional<NimbJson>> NimbApi::fetchJson(QNetworkAccessManager& client, QUrl url,
    std::chrono::milliseconds timeout, NimbShape shape, JsonLimits limits, bool* reached) const
{
    // The JSON byte limit also caps the download, so an oversized body is cut off before parsing.
    const auto body = co_await fetch(client, std::move(url), timeout, limits.bytes, reached);
    if (!body)
        co_return std::nullopt;
    auto text = decodeUtf8Strict(*body);
    if (!text)
        co_return std::nullopt;
    auto value = parseJson(*body, limits);
    // The shape test runs on parsed values only; failing it looks to the caller like a failed
    // fetch, except that `reached` is set.
    if (!value || !shape(*value))
        co_return std::nullopt;
    co_return NimbJson { std::move(*text), std::move(*value) };
}

QCoro::Task<std::optional<NimbJson>> NimbApi::fetchJson(
    QUrl url, std::chrono::milliseconds timeout, NimbShape shape, JsonLimits limits, bool* reached) const
{
    const auto client = newClient();
    // Awaited here rather than handed on, so the local client lives until the transfer ends.
    co_return co_await fetchJson(*client, std::move(url), timeout, shape, limits, reached);
}

QCoro::Task<std::optional<NimbApi::Posted>> NimbApi::post(
    QUrl url, QByteArray json, std::chrono::milliseconds timeout, bool* reached) const
{
    const auto client = newClient();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    prepare(request);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        client->post(request, json), [](QNetworkReply* r) { r->deleteLater(); });
    bool sent = false;
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), [&sent] { sent = true; });
    const bool finished = co_await qCoro(reply.get()).waitForFinished(timeoutFor(timeout));
    // Filled in before the early returns, so a caller can tell a request that timed out after
    // sending from one that never left.
    if (reached)
        *reached = sent || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!finished) {
        reply->abort();
        co_return std::nullopt;
    }
    // An error status still carries the server's answer; only a missing one is no answer.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return std::nullopt;
    // A body cut off before its announced end is no answer either.
    const auto error = reply->error();
    // Only errors of the connection itself count here. A 404 has a code above this range and is
    // returned as an answer, while a connection the server closed early falls inside it.
    if (error != QNetworkReply::NoError && error >= QNetworkReply::ConnectionRefusedError
        && error <= QNetworkReply::UnknownNetworkError)
        co_return std::nullopt;
    co_return Posted { status.toInt(), reply->readAll() };
}

} // namespace elvane

#include "nimb_api.moc"
