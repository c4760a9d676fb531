/*
 * Fetches and saves help topics and posts help requests for the family layer. A failure comes back
 * as a result without topics or answer. The overloads without a family argument use the running
 * app's.
 */
#include "nimb_help.h"

#include "link/nimb_api.h"
#include "link/nimb_family.h"
#include "utils/preferences.h"

namespace elvane {

using namespace std::chrono_literals;

// The topics are set only after the store has accepted them, so a caller that receives them knows
// they were saved. `fresh` lives in the coroutine's frame, which keeps the pointer to `reached`
// valid while the fetch is suspended.
QCoro::Task<NimbHelpFresh> nimbHelpFetch(NimbFamily& family)
{
    NimbApi& api = family.api();
    NimbHelpFresh fresh;
    const auto fetched = co_await api.fetchJson(api.url(QStringLiteral("/api/v1/help/app/") + kNimbAppId), 8s,
        nimbAnyJson, jsonLimits::helpTopics, &fresh.reached);
    if (!fetched)
        co_return fresh;
    NimbHelpTopics topics = nimbHelpTopicsOf(fetched->value);
    // An empty list stops here, so it does not overwrite the topics saved earlier.
    if (topics.isEmpty())
        co_return fresh;
    auto* store = family.preferences();
    if (!store)
        co_return fresh;
    // Kept as the decoded list, so that the saved copy holds nothing a later read would drop.
    if (!store->setUtf8Text(kNimbHelpTopicsKey, nimbHelpTopicsText(topics)))
        co_return fresh;
    fresh.topics = std::move(topics);
    co_return fresh;
}

QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh(NimbFamily& family)
{
    NimbHelpFresh fresh = co_await nimbHelpFetch(family);
    co_return std::move(fresh.topics);
}

QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh()
{
    return nimbHelpRefresh(nimbFamily());
}

QCoro::Task<NimbHelpTopics> nimbHelpSaved(NimbFamily& family)
{
    auto* store = family.preferences();
    co_return nimbHelpTopicsFromSaved(store ? store->text(kNimbHelpTopicsKey) : std::nullopt);
}

QCoro::Task<NimbHelpTopics> nimbHelpSaved()
{
    return nimbHelpSaved(nimbFamily());
}

// The segment and request are taken by value because they must outlive the caller's arguments
// across the suspension; the family is a reference and must outlive the task.
QCoro::Task<NimbHelpPosted> nimbHelpPost(NimbFamily& family, QString segment, Json request)
{
    NimbApi& api = family.api();
    // The replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    const QByteArray body
        = QByteArray::fromStdString(request.dump(-1, ' ', false, Json::error_handler_t::replace));
    NimbHelpPosted result;
    const auto posted
        = co_await api.post(api.url(QStringLiteral("/api/v1/help/") + segment), body, 30s, &result.reached);
    if (!posted)
        co_return result;
    // The parser takes only valid UTF-8, so a malformed body is no answer like any broken one.
    auto answer = parseJson(posted->body, jsonLimits::helpAnswer);
    // An array or bare value counts as no answer, since the HTTP status is added below as a
    // member, replacing any "_status" the server sent.
    if (!answer || !answer->is_object())
        co_return result;
    (*answer)["_status"] = posted->status;
    result.answer = std::move(answer);
    co_return result;
}

QCoro::Task<std::optional<Json>> _post(NimbFamily& family, QString segment, Json request)
{
    NimbHelpPosted posted = co_await nimbHelpPost(family, std::move(segment), std::move(request));
    co_return std::move(posted.answer);
}

QCoro::Task<std::optional<Json>> _post(QString segment, Json request)
{
    return _post(nimbFamily(), std::move(segment), std::move(request));
}

} // namespace elvane
