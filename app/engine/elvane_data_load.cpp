// Loading the data file once per run. Apart from reading its content (elvane_data.cpp), which
// needs nothing of the running app.

#include "elvane_data.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "utils/assets.h"

namespace elvane {

namespace {
const QString kDataPath = QStringLiteral("assets/data/elvane.json");
}

// Each failure returns before setData, so nothing is kept and a later call reads the file again.
// The messages are translated with their braces still in place, as the catalogue is keyed by the
// exact English text, and filled afterwards.
QCoro::Task<ElvaneData::Loaded> ElvaneData::load(const AssetReader& assets)
{
    ElvaneApp& app = ElvaneApp::current();
    if (auto instance = app.dataOrNull())
        co_return Loaded { instance, {} };

    const auto bytes = assets.read(kDataPath);
    if (!bytes)
        co_return Loaded { nullptr,
            fill(t(QStringLiteral("The file {path} is missing or cannot be read.")), { { QStringLiteral("path"), kDataPath } }) };
    const auto top = parseJson(*bytes, jsonLimits::dataFile);
    if (!top)
        co_return Loaded { nullptr,
            fill(t(QStringLiteral("The file {path} is not valid JSON.")), { { QStringLiteral("path"), kDataPath } }) };
    QString error;
    // On refusal, error holds fromJson's reason, which goes into the message as it stands.
    auto data = fromJson(*top, &error);
    if (!data)
        co_return Loaded { nullptr,
            fill(t(QStringLiteral("The file {path} is broken: {reason}.")),
                { { QStringLiteral("path"), kDataPath }, { QStringLiteral("reason"), error } }) };
    // Kept only when complete, as the check at the top hands it out unexamined.
    app.setData(data);
    co_return Loaded { data, {} };
}

} // namespace elvane
