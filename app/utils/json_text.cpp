#include "json_text.h"

#include <QStringDecoder>

namespace elvane {

namespace {

// Builds the document like the library's own parser, but stops at the first list or object
// that nests deeper than allowed, so a hostile document is never built (or copied) deep.
class BoundedDomParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    BoundedDomParser(Json& root, int maxDepth)
        : json_sax_dom_parser(root, /*allow_exceptions=*/false)
        , _maxDepth(maxDepth)
    {
    }

    bool start_object(std::size_t size) { return deeper() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return deeper() && json_sax_dom_parser::start_array(size); }
    bool end_object()
    {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool end_array()
    {
        --_depth;
        return json_sax_dom_parser::end_array();
    }

private:
    bool deeper() { return ++_depth <= _maxDepth; }

    int _maxDepth;
    int _depth = 0;
};

} // namespace

std::optional<Json> parseJson(std::string_view text, JsonLimits limits)
{
    if (qsizetype(text.size()) > limits.bytes)
        return std::nullopt;
    Json root;
    BoundedDomParser parser(root, limits.depth);
    if (!Json::sax_parse(
            text.begin(), text.end(), &parser, nlohmann::detail::input_format_t::json, /*strict=*/true)
        || parser.is_errored())
        return std::nullopt;
    return root;
}

std::optional<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    // Stateless: a sequence cut off at the end is an error too, not something to wait for.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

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

QList<Json> objectsIn(const Json& list)
{
    QList<Json> objects;
    if (!list.is_array())
        return objects;
    for (const Json& element : list) {
        if (element.is_object())
            objects.append(element);
    }
    return objects;
}

} // namespace elvane
