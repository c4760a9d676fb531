// The stored readings: every sound entry keeps a time inside the readings' years, and the list
// saved from them reads back whole, entry for entry.

#include "store/saved_reading.h"

#include <cstdlib>

using namespace elvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto stored = readSavedReadings(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string saved = "[";
    for (const auto& entry : stored.readings) {
        if (!isReadingTime(entry->at))
            std::abort();
        (void)entry->cast->basics(); // the typed view of the cast, as the screens read it
        if (saved.size() > 1)
            saved += ',';
        saved += entry->storedText();
    }
    saved += ']';
    if (saved.size() > size_t(jsonLimits::history.bytes))
        return 0; // the saved form escapes more than the stored one did
    const auto again = readSavedReadings(saved);
    if (again.broken || again.readings.size() != stored.readings.size())
        std::abort();
    for (qsizetype i = 0; i < again.readings.size(); ++i) {
        const auto& before = *stored.readings[i];
        const auto& after = *again.readings[i];
        if (after.kind != before.kind || after.at != before.at || after.cast->json() != before.cast->json())
            std::abort();
    }
    return 0;
}
