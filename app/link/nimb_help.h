#pragma once

#include "link/nimb_help_topics.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace elvane {

class NimbFamily;

// The app's help topics fresh from the family server, kept as the saved copy; none when the
// fetch failed or the server's list holds no topic (which never replaces the saved copy).
QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh(NimbFamily& family);
QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh();
// nimbHelpRefresh with whether the server was reached at all, so that "No internet" is said
// only of a device that could not reach it.
struct NimbHelpFresh {
    std::optional<NimbHelpTopics> topics;
    bool reached = false;
};
QCoro::Task<NimbHelpFresh> nimbHelpFetch(NimbFamily& family);
// The saved topics, or the built-in ones; never empty.
QCoro::Task<NimbHelpTopics> nimbHelpSaved(NimbFamily& family);
QCoro::Task<NimbHelpTopics> nimbHelpSaved();

// POSTs `request` to the help API ("ask" or "ticket") and gives the answer object with the HTTP
// status added as "_status", whatever the status; none without an answer that is a JSON object.
QCoro::Task<std::optional<Json>> _post(NimbFamily& family, QString segment, Json request);
QCoro::Task<std::optional<Json>> _post(QString segment, Json request);
// _post with whether the request got through to the server.
struct NimbHelpPosted {
    std::optional<Json> answer;
    bool reached = false;
};
QCoro::Task<NimbHelpPosted> nimbHelpPost(NimbFamily& family, QString segment, Json request);

} // namespace elvane
