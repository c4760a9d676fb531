// The placements feed: any bytes through its decoding, both as a saved feed (the list itself) and
// as a server answer (the list under "items"), then through everything read from an item. Whatever
// the feed says, a link opens only over https, http, tel or mailto, a picture loads only over http
// or https, and only items placed "top", "bottom" or "popup" and not closed are shown.

#include "link/nimb_place_item.h"
#include "utils/json_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace elvane;

namespace {

void checkScheme(const QUrl& url, std::initializer_list<const char*> allowed)
{
    if (url.isEmpty())
        return;
    for (const char* scheme : allowed) {
        if (url.scheme() == QLatin1String(scheme))
            return;
    }
    std::abort();
}

void checkShown(const QList<NimbPlace>& places, const QString& where)
{
    for (const NimbPlace& place : places) {
        if (place.pos != where || place.id == QLatin1String("closed"))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto value
        = parseJson(std::string_view(reinterpret_cast<const char*>(data), size), jsonLimits::placements);
    if (!value)
        return 0;
    for (const Json* list : { &*value, &member(*value, "items") }) {
        QList<NimbPlace> places;
        for (const Json& item : _list(*list)) {
            if (!item.is_object())
                std::abort();
            NimbPlace place = NimbPlace::from(item);
            nimbCountdownText(place.until, place.after, 1797454213044);
            checkScheme(place.picture, { "http", "https" });
            for (const QString& address : { place.url, place.link }) {
                if (const auto url = nimbLinkToOpen(address))
                    checkScheme(*url, { "https", "http", "tel", "mailto" });
            }
            for (const QVariant& entry : place.entries)
                checkScheme(entry.value<NimbPlaceEntry>().picture, { "http", "https" });
            places << place;
        }
        const NimbPlacesShown shown = nimbPlacesShown(places, { QStringLiteral("closed") });
        checkShown(shown.top, QStringLiteral("top"));
        checkShown(shown.bottom, QStringLiteral("bottom"));
        checkShown(shown.popups, QStringLiteral("popup"));
        (void)list->dump(); // what a refresh saves
    }
    return 0;
}
