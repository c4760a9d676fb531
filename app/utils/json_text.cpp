#include "json_text.h"

namespace elvane {

std::string textOfUtf8(const Json& value)
{
    if (value.is_string())
        return value.get_ref<const std::string&>();
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QString textOf(const Json& value)
{
    return QString::fromStdString(textOfUtf8(value));
}

const Json& member(const Json& object, std::string_view key)
{
    static const Json null;
    if (!object.is_object())
        return null;
    auto it = object.find(std::string(key));
    return it == object.end() ? null : *it;
}

} // namespace elvane
