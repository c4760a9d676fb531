#pragma once

#include "utils/json_text.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>
#include <string_view>

namespace elvane {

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

// A member of a help object shown as text: a text as it is, a number or truth value spelled
// out, anything else (missing, a list, an object) as nothing.
QString nimbHelpText(const Json& object, std::string_view key);

// A help topic as the page reads it, taken once from the server's object: every text member
// as text (missing ones empty), every list as its texts.
struct NimbHelpTopic {
    Q_GADGET
    QML_VALUE_TYPE(nimbHelpTopic)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QString purpose MEMBER purpose)
    // spelled as the views spell a list of texts, so they take it as one
    Q_PROPERTY(QList<QString> steps MEMBER steps)
    Q_PROPERTY(QList<QString> flow MEMBER flow)
    Q_PROPERTY(QList<QString> tips MEMBER tips)

public:
    QString id;
    QString icon; // "📘" when the topic has none
    QString title;
    QString summary;
    QString purpose;
    QStringList steps;
    QStringList flow;
    QStringList tips;
    QStringList tags;
    // What a search looks in: title, summary, purpose, tags and steps, lower-cased.
    QString searchText;

    static NimbHelpTopic fromJson(const Json& topic);
    friend bool operator==(const NimbHelpTopic&, const NimbHelpTopic&) = default;
};

// The search words of a query: lower-cased, split at runs of white space, none empty.
QStringList nimbHelpSearchWords(const QString& query);
// The topics the page shows for a query, the focused topic's first; both groups keep their order.
QList<NimbHelpTopic> nimbHelpShown(
    const QList<NimbHelpTopic>& topics, const QString& query, const std::optional<QString>& focus);

} // namespace elvane
