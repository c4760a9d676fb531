// The preferences file: whatever it holds, reading it never fails badly, and what the store
// writes back reads as the same values in the same order.

#include "utils/preferences.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto values = elvane::readPreferences(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values)
        return 0;
    std::string written;
    elvane::writePreferences(*values, written);
    const auto again = elvane::readPreferences(written);
    if (!again || *again != *values)
        std::abort();
    return 0;
}
