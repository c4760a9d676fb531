// Loading the data file once per run. Apart from reading its content (elvane_data.cpp), which
// needs nothing of the running app.

#include "elvane_data.h"

#include "elvane_app.h"
#include "utils/assets.h"

namespace elvane {

namespace {
const QString kDataPath = QStringLiteral("assets/data/elvane.json");
}

QCoro::Task<ElvaneData::Loaded> ElvaneData::load(const AssetReader& assets)
{
    ElvaneApp& app = ElvaneApp::current();
    if (auto instance = app.dataOrNull())
        co_return Loaded { instance, {} };

    const auto bytes = assets.read(kDataPath);
    if (!bytes)
        co_return Loaded { nullptr,
            QStringLiteral("The file %1 is missing or cannot be read.").arg(kDataPath) };
    const auto top = parseJson(*bytes, jsonLimits::dataFile);
    if (!top)
        co_return Loaded { nullptr, QStringLiteral("The file %1 is not valid JSON.").arg(kDataPath) };
    QString error;
    auto data = fromJson(*top, &error);
    if (!data)
        co_return Loaded { nullptr, QStringLiteral("The file %1 is broken: %2.").arg(kDataPath, error) };
    app.setData(data);
    co_return Loaded { data, {} };
}

} // namespace elvane
