// The content manifest: the files it offers are worked out without undefined arithmetic, and
// none of them is stored outside the content folder.

#include "link/nimb_content.h"

#include <cstdlib>
#include <stdexcept>

using namespace elvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto manifest
        = parseJson(std::string_view(reinterpret_cast<const char*>(data), size), jsonLimits::manifest);
    if (!manifest || !manifest->is_object())
        return 0;
    const NimbContentVersions saved { { QStringLiteral("ramal/notes.json"), 491486 } };
    QStringList keys;
    try {
        keys = nimbContentToFetch(*manifest, saved);
    } catch (const std::invalid_argument&) {
        return 0; // the refresh drops such a manifest
    }
    const QString folder = QStringLiteral("/content/root");
    for (const QString& key : keys) {
        const Json& entry = member(member(*manifest, "files"), key.toStdString());
        (void)nimbTruncated(nimbNumberOr0(entry, "v"));
        const Json& bytes = member(entry, "bytes");
        if (bytes.is_number())
            (void)nimbTruncated(bytes.get<double>());
        const auto path = nimbContentPath(folder, key);
        if (path && !path->startsWith(folder + QLatin1Char('/')))
            std::abort();
    }
    return 0;
}
