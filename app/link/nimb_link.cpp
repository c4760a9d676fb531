/*
 * Reads and writes the profile file shared by the family apps, and gives the desktop's answers
 * about which apps are present, how one is opened and which link started this app. Loading and
 * sharing both ask nimbFamily() for the path, and sharing takes its time stamp from the clock held
 * there too. A share builds a new JSON object from the known fields and swaps it in for the old
 * file in one step. Failures come back as an empty profile, false or 0.
 */
#include "nimb_link.h"

#include "link/nimb_api.h"
#include "link/nimb_apps.h"
#include "link/nimb_clock.h"
#include "link/nimb_family.h"
#include "link/nimb_link_text.h"
#include "link/nimb_registry.h"
#include "link/url_launcher.h"
#include "utils/json_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace elvane {

namespace {

constexpr NimbProfileField kFields[] = {
    { "name", ELVANE_RT_NOOP("Name") },
    { "dob", ELVANE_RT_NOOP("Date of birth") },
    { "mobile", ELVANE_RT_NOOP("Mobile") },
    { "business", ELVANE_RT_NOOP("Business") },
    { "vehicle", ELVANE_RT_NOOP("Vehicle no.") },
    { "plot_l", ELVANE_RT_NOOP("Plot length (ft)") },
    { "plot_b", ELVANE_RT_NOOP("Plot breadth (ft)") },
    { "bearing", ELVANE_RT_NOOP("Bearing (°)") },
    { "facing", ELVANE_RT_NOOP("Facing") },
};

NimbProfile readProfile(const QString& path)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file counts as no profile and
    // is never loaded into memory.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > jsonLimits::profile.bytes)
        return {};
    return readNimbProfile(file.readAll());
}

// The whole file is replaced at once, so a sibling app reading it never sees half of it.
bool writeProfile(const QString& path, const std::string& json)
{
    // QSaveFile does not create folders, so the path to the file is made first; mkpath also
    // succeeds when the folder is already there.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The bytes go to a temporary file until commit(). After a short write the temporary file is
    // discarded, and the profile already at `path` stays as it was.
    if (file.write(json.data(), qint64(json.size())) != qint64(json.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

std::span<const NimbProfileField> nimbProfileFields()
{
    return kFields;
}

NimbProfile nimbProfileOf()
{
    return nimbFamily().profileSource()();
}

// `source` must be callable, since nimbProfileOf calls it without a check. It runs again on each
// request, so it can give details that change over time.
void setNimbProfileOf(std::function<NimbProfile()> source)
{
    nimbFamily().profileSource() = std::move(source);
}

QCoro::Task<QSet<QString>> installedNimbApps()
{
    // The ids come from nimbApps(), so the registry has to be ready before the list is walked.
    co_await ensureNimbRegistry();
    QSet<QString> ids;
    for (const auto& app : nimbApps())
        ids.insert(app.id);
    co_return ids;
}

QCoro::Task<QStringList> nimbDeviceAbis()
{
    co_return QStringList {};
}

QString nimbProfilePath()
{
    const QString overridden = qEnvironmentVariable("ELVANE_PROFILE_FILE");
    if (!overridden.isEmpty())
        return overridden;
#ifdef Q_OS_WIN
    const QString base = qEnvironmentVariable("APPDATA");
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    return base.isEmpty() ? QString() : base + QStringLiteral("/TALVEN/profile.json");
}

QCoro::Task<NimbProfile> loadNimbProfile()
{
    co_return readProfile(nimbFamily().profilePath());
}

QCoro::Task<int> shareNimbProfile(const NimbProfile& fields)
{
    // Starting from an empty object means nothing of the previous file survives: a field now blank
    // disappears, and a key in `fields` that kFields does not list is not written.
    Json profile = Json::object();
    for (const auto& field : kFields) {
        const QString value = fields.value(QString::fromLatin1(field.key)).trimmed();
        if (!value.isEmpty())
            profile[field.key] = value.toStdString();
    }
    // The time in milliseconds is written as a string, like every other value in this object.
    profile["_at"] = std::to_string(nimbFamily().clock().nowMs());
    profile["_by"] = kNimbAppId.toStdString();
    const std::string json = profile.dump(-1, ' ', false, Json::error_handler_t::replace);
    // With nowhere to write, nothing was shared: no other app can have the details.
    if (!writeProfile(nimbFamily().profilePath(), json))
        co_return 0;
    // One is taken off for this app itself: a catalogue of six gives 5.
    co_return int(nimbApps().size()) - 1;
}

QCoro::Task<bool> openNimbApp(const NimbApp& app)
{
    const QUrl url = app.webUrl(
        { { QStringLiteral("do"), QStringLiteral("home") }, { QStringLiteral("from"), kNimbAppId } });
    co_return urlLauncher().open(url);
}

QCoro::Task<NimbLinkIn> initialNimbLink()
{
    co_return NimbLinkIn {};
}

} // namespace elvane
