#include "nimb_update.h"

#include "elvane_app.h"
#include "i18n/i18n.h"
#include "link/nimb_family.h"
#include "link/nimb_link_text.h"
#include "link/nimb_platform.h"
#include "link/nimb_registry.h"
#include "link/nimb_update_install.h"
#include "utils/messages.h"
#include "utils/preferences.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QTimeZone>
#include <cmath>
#include <stdexcept>

namespace elvane {

namespace {

NimbUpdates& updates()
{
    return nimbFamily().updates();
}

// A member that must be a number when it is there, truncated; missing counts as 0.
qint64 wholeNumberOr0(const Json& map, std::string_view key)
{
    const Json& value = member(map, key);
    if (value.is_null())
        return 0;
    // A number written as text, such as "120", throws too. The exception passes through
    // nimbOffer() and nimbSelfUpdate(), so their callers must be ready for it.
    if (!value.is_number())
        throw std::invalid_argument(std::string(key) + " is no number");
    const double n = std::trunc(value.get<double>());
    constexpr double limit = 9.0e15; // beyond any build or archive length
    // Converting a double outside the range of qint64 is undefined, hence the clamp first: 1e300
    // becomes 9.0e15, and 12.9 has already become 12. Up to this limit a double holds whole
    // numbers exactly.
    return std::isfinite(n) ? qint64(std::clamp(n, -limit, limit)) : 0;
}

void showNotInstalled()
{
    ElvaneApp::current().messages().show(
        rt(QStringLiteral("The update could not be installed — it will be downloaded again.")));
}

// "Restart now": installs at once; the script starts the app again.
void restartNow(const NimbArchive& archive)
{
    // Only this result is reported; any other ends without a message.
    if (_applyWindowsNow(archive, true) == NimbApplyResult::NotGenuine)
        showNotInstalled();
}

} // namespace

std::optional<NimbUpdate> nimbOffer(const NimbApp& appEntry, qint64 installedBuild)
{
    if (!appEntry.windows)
        return std::nullopt;
    const Json& windows = *appEntry.windows;
    const qint64 build = wholeNumberOr0(windows, "build");
    // The same build is no update, and a missing "build" counts as 0, so it offers nothing to an
    // installed build of 0 or more.
    if (build <= installedBuild)
        return std::nullopt;
    const Json& zip = member(windows, "zip");
    if (!zip.is_string() || zip.get_ref<const std::string&>().empty())
        return std::nullopt;
    NimbUpdate offer;
    offer.appEntry = appEntry;
    offer.build = build;
    offer.size = std::max<qint64>(wholeNumberOr0(windows, "size"), 0);
    offer.url = textOf(zip);
    offer.install = false;
    offer.seal.size = offer.size;
    const Json& sha256 = member(windows, "sha256");
    const Json& signature = member(windows, "sig");
    // Unlike the numbers above, a hash or signature of the wrong type does not throw; it is handed
    // on as empty text.
    offer.seal.sha256 = NimbArchiveSeal::sha256FromHex(sha256.is_string() ? textOf(sha256) : QString());
    offer.seal.signature
        = NimbArchiveSeal::signatureFromBase64(signature.is_string() ? textOf(signature) : QString());
    return offer;
}

QCoro::Task<NimbSelfCheck> nimbCheckSelfUpdate(bool force)
{
    co_await ensureNimbRegistry();
    NimbSelfCheck check;
    check.fetched = co_await refreshNimbRegistry(force);
    check.keyless = !updates().hasKey();
    if (!updates().platform().installsWindowsBuilds() || check.keyless)
        co_return check;
    if (const auto self = nimbAppById(kNimbAppId))
        check.offer = nimbOffer(*self, kElvaneBuild);
    co_return check;
}

QCoro::Task<std::optional<NimbUpdate>> nimbSelfUpdate(bool force)
{
    const NimbSelfCheck check = co_await nimbCheckSelfUpdate(force);
    co_return check.offer;
}

QCoro::Task<QList<NimbUpdate>> nimbOtherUpdates()
{
    co_return QList<NimbUpdate> {};
}

int nimbPendingCount(const std::optional<NimbUpdate>& self, const QList<NimbUpdate>& others)
{
    // Offers with `install` set are left out. This app's own offer plus two others, one of them
    // with it set, gives 2.
    const auto pending = std::count_if(
        others.cbegin(), others.cend(), [](const NimbUpdate& offer) { return !offer.install; });
    return int(pending) + (self ? 1 : 0);
}

ObservableValue& nimbUpdateCount()
{
    return updates().count();
}

QCoro::Task<> nimbCheckForUpdates(QPointer<QObject> context)
{
    // The flag is taken before anything is awaited, so a second call returns at once even while
    // the first still runs. It stays taken when the check stops early below.
    if (!updates().beginStartupCheck())
        co_return;
    PreferencesStore* preferences = nimbFamily().preferences();
    if (!context || !preferences)
        co_return;
    if (co_await _pendingWindows(context, *preferences))
        co_return; // the app is about to end and start again as the new build

    std::optional<NimbUpdate> self;
    try {
        self = co_await nimbSelfUpdate();
    } catch (const std::exception&) {
        co_return; // a malformed entry offers nothing and leaves the count as it was
    }
    const QList<NimbUpdate> others = co_await nimbOtherUpdates();
    // Set before the download, so the update is counted while it loads and also when loading
    // fails.
    nimbUpdateCount().setValue(nimbPendingCount(self, others));
    if (!self || !context)
        co_return;

    const NimbDownloadResult download = co_await _download(*self);
    if (!download.archive)
        co_return; // tried again at the next start
    const NimbArchive archive = *download.archive;
    // From here on only the message needs the context; the archive is recorded and set up for exit
    // even when the context has gone.
    preferences->setText(kNimbUpdateReadyKey, qtext(archive.toRecord().dump()));
    _installOnExit(archive);
    if (context)
        ElvaneApp::current().messages().show(
            rt(QStringLiteral("Update downloaded — it installs when you close the app.")),
            rt(QStringLiteral("Restart now")), [archive] { restartNow(archive); }, Messages::kUntilAnswered);
}

QCoro::Task<bool> runNimbUpdate(QPointer<QObject> context, NimbUpdate offer)
{
    if (!offer.isSelf())
        co_return false;
    NimbUpdateProgress& progress = updates().progress();
    progress.open(offer.appEntry.emoji + QLatin1Char(' ') + offer.appEntry.name);
    // The progress object may be destroyed during the download, so the callback and the code after
    // the wait check this pointer first.
    const QPointer<NimbUpdateProgress> dialog(&progress);
    // Named, not a temporary of the awaited call: this compiler destroys such temporaries twice.
    const std::function<void(double)> onProgress = [dialog](double fraction) {
        if (dialog)
            dialog->setFraction(fraction);
    };
    const NimbDownloadResult download = co_await _download(offer, onProgress);
    // Closed before the outcome is looked at, so a failed download does not leave the dialog open.
    if (dialog)
        dialog->close();
    if (!download.archive) {
        ElvaneApp::current().messages().show(
            rt(QStringLiteral("Could not download — check your internet connection.")));
        co_return false;
    }
    const NimbApplyResult result = co_await _applyWindows(*download.archive, true);
    if (result == NimbApplyResult::NotGenuine && context)
        showNotInstalled();
    co_return result == NimbApplyResult::Started;
}

QString nimbBuildDate(qint64 build)
{
    static const QDateTime epoch(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    // A build number counts minutes from the start of 2026 in UTC, and the date is read at
    // UTC+05:30. Build 1109 is 23:59 on "01-01-2026" there, and build 1110 is midnight, so it
    // gives "02-01-2026".
    const QDateTime made = epoch.addSecs(build * 60).toOffsetFromUtc(5 * 3600 + 30 * 60);
    return made.toString(QStringLiteral("dd-MM-yyyy"));
}

QString nimbProgressText(std::optional<double> fraction)
{
    const QString downloading = rt(QStringLiteral("Downloading…"));
    if (!fraction)
        return downloading;
    // Rounded to the nearest whole per cent: 0.456 shows as 46%.
    return downloading + QStringLiteral("  ") + QString::number(qRound(*fraction * 100)) + QLatin1Char('%');
}

QString nimbAppsTooltip(int count)
{
    const QString title = rt(QStringLiteral("TALVEN apps"));
    // The number itself is not shown; 1 and 5 give the same text.
    return count < 1 ? title : title + QStringLiteral(" · ") + rt(QStringLiteral("Update available"));
}

NimbUpdateProgress::NimbUpdateProgress(QObject* parent)
    : QObject(parent)
{
    // A change of language counts as a change here, so that translated progress text is read
    // again.
    connect(&appLang(), &ObservableValue::valueChanged, this, &NimbUpdateProgress::changed);
}

NimbUpdateProgress* NimbUpdateProgress::create(QQmlEngine*, QJSEngine*)
{
    NimbUpdateProgress* progress = &updates().progress();
    // The family holds this object; left to QML, it would be deleted with the engine.
    QQmlEngine::setObjectOwnership(progress, QQmlEngine::CppOwnership);
    return progress;
}

void NimbUpdateProgress::open(const QString& title)
{
    _active = true;
    _title = title;
    // Without this a new download would show the last one's percentage until its first report.
    _fraction.reset();
    emit changed();
}

void NimbUpdateProgress::setFraction(double fraction)
{
    // Keeps the shown percentage between 0 and 100 whatever is reported: 1.02 becomes 1.
    _fraction = std::clamp(fraction, 0.0, 1.0);
    emit changed();
}

void NimbUpdateProgress::close()
{
    _active = false;
    emit changed();
}

// The platform is kept by reference and not owned, so it must outlive this object.
NimbUpdates::NimbUpdates(NimbPlatform& platform, QByteArray publicKey)
    : _platform(platform)
    , _publicKey(std::move(publicKey))
{
}

NimbUpdates::~NimbUpdates() = default;

bool NimbUpdates::beginStartupCheck()
{
    if (_startupCheckBegun)
        return false;
    _startupCheckBegun = true;
    return true;
}

std::optional<NimbUpdates::Download> NimbUpdates::running(const QString& path) const
{
    const auto found = _running.constFind(path);
    if (found == _running.constEnd())
        return std::nullopt;
    // Handed out as a copy, so the caller's value stays valid when the table changes.
    return *found;
}

void NimbUpdates::setRunning(const QString& path, Download download)
{
    _running.insert(path, std::move(download));
}

void NimbUpdates::finished(const QString& path, const NimbProgressRelay* relay)
{
    const auto found = _running.constFind(path);
    // setRunning() replaces the entry of a path, so a newer download may stand here by now.
    // Comparing the relay keeps an older one that ends late from removing it.
    if (found != _running.constEnd() && found->relay.get() == relay)
        _running.remove(path);
}

} // namespace elvane
