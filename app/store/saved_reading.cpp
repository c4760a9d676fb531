/*
 * Converts saved readings to and from their JSON text. Reading is tolerant: each list item is
 * checked on its own, and one that fails is left out and marks the result as broken, which tells
 * the caller to keep the original. Writing builds an object of kind, time and cast, and caches its
 * text in the reading.
 */
#include "saved_reading.h"

#include <cmath>
#include <limits>

namespace elvane {

namespace {

// A stored "at": a number with any fraction dropped toward zero, inside the readings' years.
std::optional<qint64> readingTimeOf(const Json& at)
{
    if (at.is_number_float()) {
        // Checked as a double first: converting one out of range would be undefined.
        const double whole = std::trunc(at.get<double>());
        // Written as a negated test so that NaN, which fails every comparison, is rejected too.
        if (!(whole >= double(kEarliestReadingAt) && whole <= double(kLatestReadingAt)))
            return std::nullopt;
        return qint64(whole);
    }
    // Compared as unsigned, since a huge value converted to signed first could turn negative and
    // pass as small.
    if (at.is_number_unsigned())
        return at.get<quint64>() <= quint64(kLatestReadingAt) ? std::optional(qint64(at.get<quint64>()))
                                                              : std::nullopt;
    if (at.is_number_integer() && isReadingTime(at.get<qint64>()))
        return at.get<qint64>();
    return std::nullopt;
}

SavedReadingPtr entryFrom(const Json& item)
{
    if (!item.is_object())
        return nullptr;
    const auto at = readingTimeOf(member(item, "at"));
    const Json& cast = member(item, "cast");
    if (!at || !cast.is_object())
        return nullptr;
    auto entry = std::make_shared<SavedReading>();
    entry->kind = textOf(member(item, "kind"));
    entry->at = *at;
    entry->cast = Cast::read(entry->kind, cast);
    return entry;
}

} // namespace

Json SavedReading::toJson() const
{
    Json object = Json::object();
    object["kind"] = utf8(kind);
    object["at"] = at;
    object["cast"] = cast->json();
    return object;
}

const std::string& SavedReading::storedText() const
{
    // Empty means not yet made, as a JSON object's text has at least its braces. Once cached,
    // later changes to the fields would not show. Invalid UTF-8 is replaced rather than throwing.
    if (_storedText.empty())
        _storedText = toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
    return _storedText;
}

StoredReadings readSavedReadings(std::string_view text)
{
    StoredReadings stored;
    const auto list = parseJson(text, jsonLimits::history);
    if (!list || !list->is_array()) {
        stored.broken = true;
        return stored;
    }
    for (const auto& item : *list) {
        // A list of one valid entry and the number 5 gives one reading with broken set.
        if (auto entry = entryFrom(item))
            stored.readings.append(std::move(entry));
        else
            stored.broken = true;
    }
    return stored;
}

} // namespace elvane
