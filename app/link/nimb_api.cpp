#include "nimb_api.h"

#include "elvane_app.h"
#include "link/nimb_clock.h"
#include "link/nimb_family.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace elvane {

namespace {

const SystemClock& systemClock()
{
    static const SystemClock clock;
    return clock;
}

bool isLoopbackHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
        || host == QLatin1String("localhost");
}

// The override the user gave, command line first; empty when none.
QString overrideFrom(const QStringList& arguments)
{
    const QString option = QStringLiteral("--family-server");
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
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

std::optional<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end is an error too, not something to wait for.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

NimbApi::NimbApi()
    : _baseUrl(defaultBaseUrl())
    , _clock(&systemClock())
{
}

NimbApi::~NimbApi() = default;

NimbApi& NimbApi::instance()
{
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
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() || text.endsWith(QLatin1Char('/')))
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

void NimbApi::configure(const QStringList& arguments)
{
    const QString wanted = overrideFrom(arguments);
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
    QUrl url(_baseUrl);
    // Tolerant: a "?" or "#" inside a path from the server stays part of the path.
    url.setPath(url.path() + path, QUrl::TolerantMode);
    if (!query.isEmpty()) {
        QStringList items;
        for (const auto& [key, value] : query)
            items << component(key) + QLatin1Char('=') + component(value);
        url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    return url;
}

QUrl NimbApi::stampedUrl(const QString& path, NimbQuery query) const
{
    query.append({ QStringLiteral("t"), QString::number(minuteStamp()) });
    return url(path, query);
}

qint64 NimbApi::minuteStamp() const
{
    return _clock->nowMs() / 60000;
}

std::unique_ptr<QNetworkAccessManager> NimbApi::newClient() const
{
    auto client = std::make_unique<QNetworkAccessManager>();
    // A redirect is an answer other than 200 like any other, not a second request.
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return client;
}

void NimbApi::prepare(QNetworkRequest&) const
{
}

QCoro::Task<std::optional<QByteArray>> NimbApi::fetch(
    QNetworkAccessManager& client, QUrl url, std::chrono::milliseconds timeout) const
{
    QNetworkRequest request(url);
    // Requests carry no credentials: cookies are neither sent nor kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    prepare(request);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        client.get(request), [](QNetworkReply* r) { r->deleteLater(); });
    // The time-out bounds the whole exchange, not only a pause between two chunks.
    const bool finished = co_await qCoro(reply.get()).waitForFinished(timeoutFor(timeout));
    if (!finished) {
        reply->abort();
        co_return std::nullopt;
    }
    if (reply->error() != QNetworkReply::NoError)
        co_return std::nullopt;
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    co_return reply->readAll();
}

QCoro::Task<std::optional<QString>> NimbApi::fetchText(
    QNetworkAccessManager& client, QUrl url, std::chrono::milliseconds timeout) const
{
    const auto body = co_await fetch(client, std::move(url), timeout);
    if (!body)
        co_return std::nullopt;
    co_return decodeUtf8Strict(*body);
}

QCoro::Task<std::optional<NimbJson>> NimbApi::fetchJson(QNetworkAccessManager& client, QUrl url,
    std::chrono::milliseconds timeout, NimbShape shape, JsonLimits limits) const
{
    auto text = co_await fetchText(client, std::move(url), timeout);
    if (!text)
        co_return std::nullopt;
    auto value = parseJson(text->toUtf8(), limits);
    if (!value || !shape(*value))
        co_return std::nullopt;
    co_return NimbJson { std::move(*text), std::move(*value) };
}

QCoro::Task<std::optional<NimbJson>> NimbApi::fetchJson(
    QUrl url, std::chrono::milliseconds timeout, NimbShape shape, JsonLimits limits) const
{
    const auto client = newClient();
    co_return co_await fetchJson(*client, std::move(url), timeout, shape, limits);
}

QCoro::Task<std::optional<NimbApi::Posted>> NimbApi::post(
    QUrl url, QByteArray json, std::chrono::milliseconds timeout) const
{
    const auto client = newClient();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    prepare(request);

    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        client->post(request, json), [](QNetworkReply* r) { r->deleteLater(); });
    const bool finished = co_await qCoro(reply.get()).waitForFinished(timeoutFor(timeout));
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
    if (error != QNetworkReply::NoError && error >= QNetworkReply::ConnectionRefusedError
        && error <= QNetworkReply::UnknownNetworkError)
        co_return std::nullopt;
    co_return Posted { status.toInt(), reply->readAll() };
}

} // namespace elvane
