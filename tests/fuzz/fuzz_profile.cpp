// The shared profile file, written by any family app: any content reads as texts.

#include "link/nimb_link.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto profile = elvane::readNimbProfile(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)profile.size();
    return 0;
}
