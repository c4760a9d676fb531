// The family registry: a registry that is taken names at least two apps, this app among them,
// each in one of the known sections.

#include "link/nimb_apps.h"

#include <algorithm>
#include <cstdlib>

using namespace elvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text
        = decodeUtf8Strict(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!text)
        return 0;
    const auto apps = readNimbRegistry(*text);
    if (!apps)
        return 0;
    if (apps->size() < 2 || std::none_of(apps->cbegin(), apps->cend(), [](const NimbApp& app) {
            return app.id == kNimbAppId;
        }))
        std::abort();
    for (const auto& app : *apps) {
        if (!isNimbSectionId(app.section))
            std::abort();
    }
    return 0;
}
