/*
 * Talks to the family server's help API and keeps the last good topics in the preferences. A
 * refresh passes through fetch, decoding and saving, and a failure at any of these gives no
 * topics. The overloads without a family use the one of the running app.
 */
#include "nimb_help.h"

#include "link/nimb_api.h"
#include "link/nimb_family.h"
#include "utils/preferences.h"

namespace elvane {

using namespace std::chrono_literals;

QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh(NimbFamily& family)
{
    NimbApi& api = family.api();
    const auto fetched = co_await api.fetchJson(
        api.url(QStringLiteral("/api/v1/help/app/") + kNimbAppId), 8s, nimbAnyJson, jsonLimits::helpTopics);
    if (!fetched)
        co_return std::nullopt;
    // Decoding comes before the emptiness check, so a list whose entries are all unusable cannot
    // replace the saved copy.
    NimbHelpTopics topics = nimbHelpTopicsOf(fetched->value);
    if (topics.isEmpty())
        co_return std::nullopt;
    auto* store = family.preferences();
    if (!store)
        co_return std::nullopt;
    // Kept as the decoded list, so that the saved copy holds nothing a later read would drop.
    if (!store->setUtf8Text(kNimbHelpTopicsKey, nimbHelpTopicsText(topics)))
        co_return std::nullopt;
    co_return topics;
}

QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh()
{
    return nimbHelpRefresh(nimbFamily());
}

// Touches no network; without a store it decodes as if nothing had been saved.
QCoro::Task<NimbHelpTopics> nimbHelpSaved(NimbFamily& family)
{
    auto* store = family.preferences();
    co_return nimbHelpTopicsFromSaved(store ? store->text(kNimbHelpTopicsKey) : std::nullopt);
}

QCoro::Task<NimbHelpTopics> nimbHelpSaved()
{
    return nimbHelpSaved(nimbFamily());
}

QCoro::Task<std::optional<Json>> _post(NimbFamily& family, QString segment, Json request)
{
    NimbApi& api = family.api();
    // Invalid UTF-8 in a string is replaced while dumping; the default handler would throw.
    const QByteArray body
        = QByteArray::fromStdString(request.dump(-1, ' ', false, Json::error_handler_t::replace));
    const auto posted = co_await api.post(api.url(QStringLiteral("/api/v1/help/") + segment), body, 30s);
    if (!posted)
        co_return std::nullopt;
    // The parser takes only valid UTF-8, so a malformed body is no answer like any broken one.
    auto answer = parseJson(posted->body, jsonLimits::helpAnswer);
    // The status can only be added to an object, and it overwrites a "_status" the server sent.
    if (!answer || !answer->is_object())
        co_return std::nullopt;
    (*answer)["_status"] = posted->status;
    co_return answer;
}

QCoro::Task<std::optional<Json>> _post(QString segment, Json request)
{
    return _post(nimbFamily(), std::move(segment), std::move(request));
}

} // namespace elvane
