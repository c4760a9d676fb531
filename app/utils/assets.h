#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace elvane {

// Reads the text assets installed with the app ("assets/data/elvane.json", "assets/i18n.json").
class AssetReader {
public:
    virtual ~AssetReader() = default;
    // The asset's bytes, or nothing when it cannot be read.
    virtual std::optional<QByteArray> read(const QString& path) const = 0;
};

// The assets compiled into the app's resources.
class ResourceAssets final : public AssetReader {
public:
    std::optional<QByteArray> read(const QString& path) const override;
};

} // namespace elvane
