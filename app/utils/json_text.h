#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace elvane {

using Json = nlohmann::ordered_json;

// How much of a JSON document from outside the app (a file on disk, a stored value, a server
// answer) is read: its size in bytes and how deeply its lists and objects nest. A document past
// either is treated like a broken one, and nothing of it is parsed further.
struct JsonLimits {
    qsizetype bytes;
    int depth = 64; // far above any real document

    static constexpr qsizetype KiB = 1024;
    static constexpr qsizetype MiB = 1024 * KiB;
};

namespace jsonLimits {
inline constexpr JsonLimits preferences { 32 * JsonLimits::MiB };
inline constexpr JsonLimits history { 8 * JsonLimits::MiB };
inline constexpr JsonLimits dataFile { 8 * JsonLimits::MiB };
inline constexpr JsonLimits catalogue { 16 * JsonLimits::MiB };
inline constexpr JsonLimits registry { 4 * JsonLimits::MiB };
inline constexpr JsonLimits manifest { 1 * JsonLimits::MiB };
inline constexpr JsonLimits contentFile { 16 * JsonLimits::MiB };
inline constexpr JsonLimits contentVersions { 256 * JsonLimits::KiB };
inline constexpr JsonLimits profile { 64 * JsonLimits::KiB };
inline constexpr JsonLimits familyTexts { 1 * JsonLimits::MiB };
inline constexpr JsonLimits placements { 1 * JsonLimits::MiB }; // the feed, as answered and as saved
inline constexpr JsonLimits familyAnswer { 4 * JsonLimits::MiB }; // any other family server answer
inline constexpr JsonLimits updateRecord { 64 * JsonLimits::KiB }; // the record of a downloaded update
// The help topics as the server sends them and as the last good list is kept: a few dozen topics
// of a few hundred words, three levels deep.
inline constexpr JsonLimits helpTopics { 2 * JsonLimits::MiB, 16 };
// The answer to a help question or a support ticket: a paragraph and a few references.
inline constexpr JsonLimits helpAnswer { 256 * JsonLimits::KiB, 16 };
}

// The parsed document, or nothing when it is not valid UTF-8 JSON or passes a limit.
std::optional<Json> parseJson(std::string_view text, JsonLimits limits);
inline std::optional<Json> parseJson(const QByteArray& bytes, JsonLimits limits)
{
    return parseJson(std::string_view(bytes.constData(), size_t(bytes.size())), limits);
}

// Strict UTF-8: any malformed sequence gives nothing rather than replacement characters.
std::optional<QString> decodeUtf8Strict(const QByteArray& bytes);

// The text form of a JSON value as texts are composed from it: a string as it is, anything
// else as its JSON spelling ("null" for a missing value, digits for a number).
QString textOf(const Json& value);
std::string textOfUtf8(const Json& value);

// The member `key` of an object, or null when the value is no object or lacks it.
const Json& member(const Json& object, std::string_view key);

// The objects among the elements of a list, in order; none when the value is no list.
QList<Json> objectsIn(const Json& list);

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}
inline QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace elvane
