#include "nimb_update_install.h"

#include "elvane_app.h"
#include "link/nimb_api.h"
#include "link/nimb_content.h"
#include "link/nimb_family.h"
#include "link/nimb_link_text.h"
#include "link/nimb_platform.h"
#include "link/nimb_update.h"
#include "utils/messages.h"
#include "utils/preferences.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>

namespace elvane {

using namespace std::chrono_literals;

namespace {

const QString kScriptName = kNimbAppId + QStringLiteral("_apply.ps1");
const QString kWorkName = QStringLiteral("unpacked_") + kNimbAppId;
const QString kKeepName = QStringLiteral("kept_") + kNimbAppId;
const QString kOwnPrefix = kNimbAppId + QLatin1Char('-');

NimbUpdates& updates()
{
    return nimbFamily().updates();
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Our archives are named "elvane-….zip"; the clean-up treats every name with that start as ours.
bool isOwnArchiveName(const QString& name)
{
    return name.size() > kOwnPrefix.size() + 4 && name.startsWith(kOwnPrefix)
        && name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

// Removes this app's older update files (archives of other builds, stale partial archives,
// logs) beside the archive about to be downloaded; scripts stay, and so do the files of any
// other download under way.
void cleanUp(const QString& folder, const QString& archiveName, const QStringList& busy)
{
    const QString& prefix = kOwnPrefix;
    const auto files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        if (!name.startsWith(prefix) || name == archiveName || name.endsWith(QLatin1String(".ps1")))
            continue;
        const QString path = file.absoluteFilePath();
        const bool inUse = std::any_of(busy.cbegin(), busy.cend(), [&](const QString& running) {
            return path == running || path == running + QLatin1String(".part");
        });
        if (!inUse)
            QFile::remove(path);
    }
}

// An archive that failed its check is never installed: it goes, and so does the record and
// the exit hook that would install it, so that the next check downloads it again. The record
// is outside data (a restored or edited preferences file), so the file goes only when it is
// one of our archives; any other file it names is left alone.
void discard(const NimbArchive& archive)
{
    if (nimbIsOwnArchive(archive.path))
        QFile::remove(archive.path);
    if (auto* preferences = nimbFamily().preferences()) {
        const auto stored = preferences->text(kNimbUpdateReadyKey);
        const auto record = stored ? parseJson(stored->toUtf8(), jsonLimits::updateRecord) : std::nullopt;
        const auto recorded = record ? NimbArchive::fromRecord(*record) : std::nullopt;
        if (recorded && recorded->path == archive.path)
            preferences->remove(kNimbUpdateReadyKey);
    }
    ElvaneApp::current().setExitHook({});
}

QCoro::Task<NimbDownloadResult> downloadNow(NimbUpdate offer, QString path, NimbProgressRelay& relay)
{
    const auto failWith = [](QString error) { return NimbDownloadResult { std::nullopt, std::move(error) }; };
    const QFileInfo target(path);
    cleanUp(target.absolutePath(), target.fileName(), updates().runningPaths());

    const NimbArchive archive { path, offer.build, offer.seal };
    const QByteArray key = updates().publicKey();
    if (target.isFile() && (offer.size == 0 || target.size() == offer.size)
        && nimbArchiveIsGenuine(path, kNimbAppId, offer.build, offer.seal, key))
        co_return NimbDownloadResult { archive, {} };

    const qint64 ceiling = updates().archiveCeiling();
    if (offer.size > ceiling)
        co_return failWith(QStringLiteral("archive too large"));
    const QString part = path + QStringLiteral(".part");
    QFile out(part);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return failWith(QStringLiteral("cannot write ") + part);

    NimbApi& api = nimbFamily().api();
    auto client = api.newClient(); // for this download only
    qint64 expected = 0;
    qint64 received = 0;
    bool writeFailed = false;
    // Named, not temporaries of the awaited call: this compiler destroys such temporaries twice.
    const QUrl url(offer.url);
    const NimbStreamLimits limits {
        .head = 30s, .gap = 60s, .maxBytes = offer.size > 0 ? offer.size : ceiling
    };
    const std::function<bool(QByteArrayView)> sink = [&](QByteArrayView piece) {
        if (out.write(piece.data(), piece.size()) != piece.size()) {
            writeFailed = true;
            return false;
        }
        received += piece.size();
        if (expected > 0)
            emit relay.progressed(double(received) / double(expected));
        return true;
    };
    const std::function<bool(const NimbHead&)> headCheck = [&](const NimbHead& head) {
        expected = head.length.value_or(offer.size);
        return head.status == 200;
    };
    const NimbStreamEnd end = co_await api.stream(*client, url, limits, sink, headCheck);
    out.close();
    client.reset();
    // Nothing resumes a partial archive, so a failed download leaves nothing behind.
    const auto fail = [&part, &failWith](QString error) {
        QFile::remove(part);
        return failWith(std::move(error));
    };

    if (end.head.status != 0 && end.head.status != 200)
        co_return fail(QStringLiteral("HTTP ") + QString::number(end.head.status));
    if (writeFailed)
        co_return fail(QStringLiteral("cannot write ") + part);
    if (end.kind == NimbStreamEnd::TimedOut)
        co_return fail(QStringLiteral("timed out"));
    // A body cut short or running past the announced size is the same fault, whatever the
    // connection said about it.
    if (end.kind == NimbStreamEnd::TooLong && offer.size == 0)
        co_return fail(QStringLiteral("archive too large"));
    if (end.kind == NimbStreamEnd::TooLong || (offer.size > 0 && received != offer.size))
        co_return fail(QStringLiteral("incomplete download"));
    if (end.kind != NimbStreamEnd::Complete)
        co_return fail(QStringLiteral("network error"));
    if (!nimbArchiveIsGenuine(part, kNimbAppId, offer.build, offer.seal, key))
        co_return fail(QStringLiteral("archive not genuine"));
    if ((QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(part, path))
        co_return fail(QStringLiteral("cannot keep ") + path);
    co_return NimbDownloadResult { archive, {} };
}

// One download of one archive, however many wait for it.
QCoro::Task<NimbDownloadResult> runDownload(
    NimbUpdate offer, QString path, std::shared_ptr<NimbProgressRelay> relay, QPointer<QObject> owner)
{
    NimbDownloadResult result = co_await downloadNow(std::move(offer), path, *relay);
    if (owner) // the updates it was started for are still there
        updates().finished(path, relay.get());
    co_return result;
}

} // namespace

QString nimbUpdateFolder()
{
    const QString temp = updates().platform().tempFolder();
    if (temp.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(temp + QStringLiteral("/nimb_updates"));
    return QDir().mkpath(folder) ? folder : QString();
}

bool nimbIsOwnArchive(const QString& path)
{
    const QString folder = nimbUpdateFolder();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!file.isAbsolute() || file.isDir() || !isOwnArchiveName(file.fileName()))
        return false;
    // Compared once every link and ".." step is resolved: "nimb_updates/../x" or a linked
    // folder elsewhere is not the updates folder.
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    return !parent.isEmpty() && parent == QFileInfo(folder).canonicalFilePath();
}

QCoro::Task<QString> _dir()
{
    co_return nimbUpdateFolder();
}

QString nimbArchiveName(const QUrl& url)
{
    // The segment is cut from the encoded path, then decoded: an encoded "/" inside it stays in
    // the name (and refuses it) rather than making a segment of its own.
    const QString segment = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || !nimbIsPortableName(name)
        || name.compare(kScriptName, Qt::CaseInsensitive) == 0 || !isOwnArchiveName(name))
        return {};
    return name;
}

QCoro::Task<NimbDownloadResult> _download(NimbUpdate offer, std::function<void(double)> progress)
{
    if (!updates().platform().installsWindowsBuilds())
        co_return NimbDownloadResult { std::nullopt, QStringLiteral("this system takes no Windows builds") };
    if (!updates().hasKey())
        co_return NimbDownloadResult { std::nullopt, QStringLiteral("this build has no update key") };
    // Only over the family's secure channel: a "file:" or plain "http:" address is never opened.
    if (QUrl(offer.url).scheme() != QLatin1String("https"))
        co_return NimbDownloadResult { std::nullopt, QStringLiteral("not an https address") };
    const QString folder = co_await _dir();
    const QString name = nimbArchiveName(QUrl(offer.url));
    if (folder.isEmpty() || name.isEmpty())
        co_return NimbDownloadResult { std::nullopt, QStringLiteral("no place for the archive") };
    const QString path = folder + QLatin1Char('/') + name;

    auto download = updates().running(path);
    if (!download) {
        auto relay = std::make_shared<NimbProgressRelay>();
        auto task = SharedTask<NimbDownloadResult>::start(
            runDownload(offer, path, relay, QPointer<QObject>(&updates().progress())));
        download = NimbUpdates::Download { task, relay };
        if (!task.isFinished()) // an archive found complete needs no joining
            updates().setRunning(path, *download);
    }
    QObject listener; // hears the progress only while this caller waits
    if (progress)
        QObject::connect(download->relay.get(), &NimbProgressRelay::progressed, &listener, progress);
    co_return co_await download->task.join();
}

QCoro::Task<bool> _pendingWindows(QPointer<QObject> context, PreferencesStore& preferences)
{
    if (!updates().platform().installsWindowsBuilds())
        co_return false;
    const auto stored = preferences.text(kNimbUpdateReadyKey);
    if (!stored)
        co_return false;
    const auto record = parseJson(stored->toUtf8(), jsonLimits::updateRecord);
    const auto archive = record ? NimbArchive::fromRecord(*record) : std::nullopt;
    if (!archive)
        co_return false; // unreadable: left for a later start, never acted on
    if (archive->build <= kElvaneBuild || !nimbIsOwnArchive(archive->path)
        || !QFileInfo(archive->path).isFile()) {
        preferences.remove(kNimbUpdateReadyKey); // stale: taken effect, or its archive is gone
        co_return false;
    }
    // Started once already and not taken effect: not retried at start (the next close does).
    if (preferences.integer(kNimbUpdateTriedKey) == archive->build)
        co_return false;
    if (context)
        ElvaneApp::current().messages().show(rt(QStringLiteral("Updating to the new version…")));
    co_await QCoro::sleepFor(1500ms);
    const NimbApplyResult result = co_await _applyWindows(*archive, true);
    if (result == NimbApplyResult::NotGenuine && context)
        ElvaneApp::current().messages().show(
            rt(QStringLiteral("The update could not be installed — it will be downloaded again.")));
    co_return result == NimbApplyResult::Started;
}

void _installOnExit(const NimbArchive& archive)
{
    // Whatever the installation answers, the app still exits.
    ElvaneApp::current().setExitHook([archive] { _applyWindowsNow(archive, false); });
}

NimbApplyResult _applyWindowsNow(const NimbArchive& archive, bool restart)
{
    NimbPlatform& platform = updates().platform();
    if (!platform.installsWindowsBuilds())
        return NimbApplyResult::Failed;
    // Never back to the running build or an older one, however genuine its archive.
    if (archive.build <= kElvaneBuild)
        return NimbApplyResult::Failed;
    if (!nimbArchiveIsGenuine(archive.path, kNimbAppId, archive.build, archive.seal, updates().publicKey())) {
        discard(archive);
        return NimbApplyResult::NotGenuine;
    }
    const QString executable = platform.executablePath();
    const QString folder = nimbUpdateFolder();
    if (executable.isEmpty() || folder.isEmpty())
        return NimbApplyResult::Failed;
    const QString script = folder + QLatin1Char('/') + kScriptName;
    const QString text = nimbApplyScript(native(QFileInfo(executable).absolutePath()), native(executable),
        platform.processId(), restart, native(folder + QLatin1Char('/') + kWorkName), native(archive.path),
        native(folder + QLatin1Char('/') + kKeepName), archive.seal.sha256);

    QFile file(script);
    // Windows PowerShell reads a script without a byte-order mark in the local code page.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return NimbApplyResult::Failed;
    file.close();

    ElvaneApp& app = ElvaneApp::current();
    if (auto* preferences = nimbFamily().preferences())
        preferences->setInteger(kNimbUpdateTriedKey, archive.build);
    // The app ends soon after the script starts: never while a save fails, or the readings
    // kept only in memory would end with it.
    if (!app.flushSaves())
        return NimbApplyResult::Failed;
    if (!platform.startPowerShell({ QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
            QStringLiteral("Bypass"), QStringLiteral("-WindowStyle"), QStringLiteral("Hidden"),
            QStringLiteral("-File"), native(script) }))
        return NimbApplyResult::Failed;
    if (restart)
        platform.endProcess(0);
    return NimbApplyResult::Started;
}

QCoro::Task<NimbApplyResult> _applyWindows(NimbArchive archive, bool restart)
{
    co_return _applyWindowsNow(archive, restart);
}

QString nimbPowerShellQuoted(const QString& text)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : text) {
        quoted += c;
        // PowerShell ends a single-quoted string at any of these, and reads each one doubled as
        // itself; doubling only "'" would let a "‘" in a folder's name end the string.
        if (c == QLatin1Char('\'') || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B))
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

QString nimbApplyScript(const QString& installFolder, const QString& executable, qint64 processId,
    bool restart, const QString& workFolder, const QString& archivePath, const QString& keepFolder,
    const QByteArray& sha256)
{
    const QString pid = QString::number(processId);
    QStringList lines {
        QStringLiteral("$zip = ") + nimbPowerShellQuoted(archivePath) + QStringLiteral("; $work = ")
            + nimbPowerShellQuoted(workFolder) + QStringLiteral("; $dest = ")
            + nimbPowerShellQuoted(installFolder) + QStringLiteral("; $exe = ")
            + nimbPowerShellQuoted(executable) + QStringLiteral("; $keep = ")
            + nimbPowerShellQuoted(keepFolder) + QStringLiteral("; $sha = ")
            + nimbPowerShellQuoted(QString::fromLatin1(sha256.toHex())),
        QStringLiteral("Wait-Process -Id ") + pid
            + QStringLiteral(" -Timeout 120 -ErrorAction SilentlyContinue"),
        // Copying over a program that still runs leaves a mix of two builds: a wait that ran out
        // installs nothing (and starts no second copy).
        QStringLiteral("$ended = -not (Get-Process -Id ") + pid
            + QStringLiteral(" -ErrorAction SilentlyContinue)"),
        QStringLiteral("Start-Sleep -Milliseconds 700"),
        QStringLiteral("$lock = $null; $copying = $false"),
        QStringLiteral("try {"),
        QStringLiteral("  if (-not $ended) { throw \"the app did not end\" }"),
        QStringLiteral(
            "  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }"),
        // The archive lies in the user's temporary folder for up to two minutes after the app
        // checked it: it is checked again here, held open against writes until it is unpacked, so
        // that the bytes unpacked are the bytes checked.
        QStringLiteral("  $lock = [System.IO.File]::Open($zip, 'Open', 'Read', 'Read')"),
        QStringLiteral("  if ((Get-FileHash -InputStream $lock -Algorithm SHA256).Hash -ne $sha) { throw "
                       "\"archive changed after its check\" }"),
        QStringLiteral("  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop"),
        QStringLiteral("  $lock.Dispose(); $lock = $null"),
        QStringLiteral("  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1"),
        QStringLiteral("  if (-not $src) { throw \"empty update\" }"),
        QStringLiteral("  robocopy $dest $keep /MIR /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null"),
        QStringLiteral(
            "  if ($LASTEXITCODE -ge 8) { throw \"no copy of the installation (robocopy $LASTEXITCODE)\" }"),
        QStringLiteral("  $copying = $true"),
        QStringLiteral("  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null"),
        QStringLiteral("  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }"),
        QStringLiteral("  $copying = $false"),
        QStringLiteral(
            "  Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip -Force; "
            "Remove-Item -LiteralPath $keep -Recurse -Force"),
        QStringLiteral("} catch {"),
        QStringLiteral("  $failure = $_"),
        QStringLiteral("  if ($lock) { $lock.Dispose() }"),
        QStringLiteral(
            "  Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" \" + $failure)"),
        // A copy that stopped halfway leaves neither build whole: the installation goes back to
        // the copy kept before it.
        QStringLiteral(
            "  if ($copying) { robocopy $keep $dest /MIR /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null; "
            "if ($LASTEXITCODE -ge 8) { Add-Content -LiteralPath ($zip + \".log\") -Value "
            "(\"\" + (Get-Date) + \" rollback failed (robocopy $LASTEXITCODE)\") } }"),
        QStringLiteral("}"),
    };
    if (restart)
        lines << QStringLiteral("if ($ended) { Start-Process -FilePath $exe }");
    QString script;
    for (const QString& line : lines)
        script += line + QStringLiteral("\r\n");
    return script;
}

} // namespace elvane
