#include "assets.h"

#include <QFileInfo>
#include <QResource>

namespace elvane {

std::optional<QByteArray> ResourceAssets::read(const QString& path) const
{
    // Read in place: an uncompressed resource is handed over without a copy.
    const QString file = QStringLiteral(":/") + path;
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    const QResource resource(file);
    return resource.uncompressedData();
}

} // namespace elvane
