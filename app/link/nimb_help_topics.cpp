/*
 * Turns help documents into topic lists and picks the topics a search shows. Text from a saved
 * copy or the bundled asset goes through _decode, which parses it within limits and keeps its
 * topic objects; when the saved copy yields none, the bundled list takes over.
 * NimbHelpTopic::fromJson then reads one object into the page's form and prepares the search text
 * that nimbHelpShown matches against. The raw objects are left as they were, so nimbHelpTopicsText
 * can write them out again whole.
 */
#include "nimb_help_topics.h"

#include "utils/assets.h"

#include <QRegularExpression>
#include <algorithm>

namespace elvane {

namespace {

QStringList listMember(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    QStringList texts;
    if (!value.is_array())
        return texts;
    for (const auto& item : value) {
        // Nulls and nested values are skipped, not kept as blank entries: ["a", null, 3] gives the
        // two texts "a" and "3".
        if (!item.is_null() && !item.is_structured())
            texts << textOf(item);
    }
    return texts;
}

} // namespace

QString nimbHelpText(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (value.is_null() || value.is_structured())
        return {};
    return textOf(value);
}

NimbHelpTopics nimbHelpTopicsOf(const Json& document)
{
    return objectsIn(document.is_object() ? member(document, "topics") : document);
}

std::string nimbHelpTopicsText(const NimbHelpTopics& topics)
{
    Json list = Json::array();
    for (const auto& topic : topics)
        list.push_back(topic);
    // The replace handler writes U+FFFD for bytes that are not valid UTF-8; the default handler
    // would throw on them.
    return list.dump(-1, ' ', false, Json::error_handler_t::replace);
}

NimbHelpTopics _decode(std::string_view text)
{
    const auto parsed = parseJson(text, jsonLimits::helpTopics);
    return parsed ? nimbHelpTopicsOf(*parsed) : NimbHelpTopics {};
}

NimbHelpTopics _decode(const QString& text)
{
    return _decode(utf8(text));
}

NimbHelpTopics builtInNimbHelpTopics()
{
    const auto bytes = ResourceAssets().read(QStringLiteral("link/assets/nimb_help_topics.json"));
    return bytes ? _decode(std::string_view(bytes->constData(), size_t(bytes->size()))) : NimbHelpTopics {};
}

NimbHelpTopics nimbHelpTopicsFromSaved(const std::optional<QString>& saved)
{
    NimbHelpTopics topics = saved ? _decode(*saved) : NimbHelpTopics {};
    // Broken text and a well-formed but empty list both arrive here as no topics, so this one
    // check covers both.
    return topics.isEmpty() ? builtInNimbHelpTopics() : topics;
}

NimbHelpTopic NimbHelpTopic::fromJson(const Json& topic)
{
    NimbHelpTopic read;
    read.id = nimbHelpText(topic, "id");
    // Only a missing or null icon gets the book; an icon given as "" stays empty.
    read.icon = member(topic, "icon").is_null() ? QStringLiteral("📘") : nimbHelpText(topic, "icon");
    read.title = nimbHelpText(topic, "title");
    read.summary = nimbHelpText(topic, "summary");
    read.purpose = nimbHelpText(topic, "purpose");
    read.steps = listMember(topic, "steps");
    read.flow = listMember(topic, "flow");
    read.tips = listMember(topic, "tips");
    read.tags = listMember(topic, "tags");
    // Lower-cased here because nimbHelpSearchWords lowers the query and the match itself is
    // case-sensitive.
    read.searchText = (QStringList { read.title, read.summary, read.purpose } + read.tags + read.steps)
                          .join(QLatin1Char(' '))
                          .toLower();
    return read;
}

QStringList nimbHelpSearchWords(const QString& query)
{
    // Every kind of blank separates words, the wide and non-breaking ones of other scripts too.
    static const QRegularExpression blanks(
        QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return query.toLower().split(blanks, Qt::SkipEmptyParts);
}

QList<NimbHelpTopic> nimbHelpShown(
    const QList<NimbHelpTopic>& topics, const QString& query, const std::optional<QString>& focus)
{
    const QStringList words = nimbHelpSearchWords(query);
    QList<NimbHelpTopic> focused;
    QList<NimbHelpTopic> others;
    for (const auto& topic : topics) {
        // Every word has to occur, in any order and also inside a longer word, so "tar" finds
        // "tarot". A blank query has no words, all_of is then true, and every topic is shown. The
        // focused topic has to match as well.
        const bool found = std::all_of(words.cbegin(), words.cend(),
            [&](const QString& word) { return topic.searchText.contains(word); });
        if (!found)
            continue;
        (focus && topic.id == *focus ? focused : others).append(topic);
    }
    return focused + others;
}

} // namespace elvane
