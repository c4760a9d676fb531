#include "assets.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace elvane {

namespace {
    std::optional<QByteArray> readFile(const QString& filePath)
    {
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }
} // namespace

std::optional<QByteArray> ResourceAssets::read(const QString& path) const
{
    // Read in place: an uncompressed resource is handed over without a copy.
    const QString file = QStringLiteral(":/") + path;
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    const QResource resource(file);
    return resource.uncompressedData();
}

FolderAssets::FolderAssets(QString folder)
    : _folder(std::move(folder))
{
}

std::optional<QByteArray> FolderAssets::read(const QString& path) const
{
    return readFile(_folder + QLatin1Char('/') + path);
}

} // namespace elvane
