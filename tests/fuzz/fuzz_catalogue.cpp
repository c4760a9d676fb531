// The language catalogue: any content gives a catalogue (empty when unusable) without failing.

#include "i18n/catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto catalog
        = elvane::parseCatalog(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    (void)catalog.size();
    return 0;
}
