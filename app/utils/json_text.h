#pragma once

#include <QString>
#include <nlohmann/json.hpp>

namespace elvane {

using Json = nlohmann::ordered_json;

// The text form of a JSON value as texts are composed from it: a string as it is, anything
// else as its JSON spelling ("null" for a missing value, digits for a number).
QString textOf(const Json& value);
std::string textOfUtf8(const Json& value);

// The member `key` of an object, or null when the value is no object or lacks it.
const Json& member(const Json& object, std::string_view key);

inline std::string utf8(const QString& text)
{
    return text.toStdString();
}
inline QString qtext(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace elvane
