// The divination data file: a file that loads lets every cast and draw complete.

#include "engine/elvane_data.h"

#include <cstdlib>

using namespace elvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto top
        = parseJson(std::string_view(reinterpret_cast<const char*>(data), size), jsonLimits::dataFile);
    if (!top)
        return 0;
    QString error;
    const auto loaded = ElvaneData::fromJson(*top, &error);
    if (!loaded) {
        if (error.isEmpty())
            std::abort(); // a refused file always says why
        return 0;
    }
    for (int pattern = 0; pattern < 16; ++pattern) {
        std::array<int, 4> rows {};
        for (int bit = 0; bit < 4; ++bit)
            rows[size_t(bit)] = (pattern >> (3 - bit)) & 1 ? 2 : 1;
        if (!loaded->figureFor(rows))
            std::abort();
    }
    const Json& cards = member(loaded->tarot, "cards");
    if (!cards.is_array() || cards.size() < 3 || member(loaded->tarot, "positions").size() < 3)
        std::abort();
    (void)loaded->ramalTopics();
    (void)loaded->tarotTopics();
    return 0;
}
