#pragma once

#include "utils/json_text.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace elvane {

class NimbFamily;

// The last good topic list: the decoded list of a refresh, re-encoded.
inline const QString kNimbHelpTopicsKey = QStringLiteral("nimb.help.topics");

// Help topics as the family server writes them: JSON objects, every member carried along (the
// saved copy keeps what the page does not read).
using NimbHelpTopics = QList<Json>;

// The topic objects of a help document: either {"topics": [...]} or the bare list. Elements that
// are not objects are dropped; a document that does not parse (within its limits) or holds no
// list gives none.
NimbHelpTopics _decode(std::string_view text);
NimbHelpTopics _decode(const QString& text);
// The same for a document already parsed.
NimbHelpTopics nimbHelpTopicsOf(const Json& document);

// The JSON text of a topic list, as the saved copy keeps it.
std::string nimbHelpTopicsText(const NimbHelpTopics& topics);

// The topics built into the app, for when nothing usable is saved: five, never empty.
NimbHelpTopics builtInNimbHelpTopics();
// The topics of a saved copy, or the built-in ones when it is missing, broken or empty.
NimbHelpTopics nimbHelpTopicsFromSaved(const std::optional<QString>& saved);

// The app's help topics fresh from the family server, kept as the saved copy; none when the
// fetch failed or the server's list holds no topic (which never replaces the saved copy).
QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh(NimbFamily& family);
QCoro::Task<std::optional<NimbHelpTopics>> nimbHelpRefresh();
// The saved topics, or the built-in ones; never empty.
QCoro::Task<NimbHelpTopics> nimbHelpSaved(NimbFamily& family);
QCoro::Task<NimbHelpTopics> nimbHelpSaved();

// POSTs `request` to the help API ("ask" or "ticket") and gives the answer object with the HTTP
// status added as "_status", whatever the status; none without an answer that is a JSON object.
QCoro::Task<std::optional<Json>> _post(NimbFamily& family, QString segment, Json request);
QCoro::Task<std::optional<Json>> _post(QString segment, Json request);

} // namespace elvane
