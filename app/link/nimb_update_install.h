#pragma once

// Bringing an offered build onto the computer and in place of the running installation: the
// download into the update folder, the installation by a detached PowerShell script, and the
// record of a finished download that carries it over to the next start. Private to the updates;
// the start-up check, the "Update" button and the tests use it.

#include "link/nimb_archive.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

namespace elvane {

struct NimbUpdate;
class PreferencesStore;

// The ready record (NimbArchive::toRecord as JSON text) and the build of the last installation
// that was started.
inline const QString kNimbUpdateReadyKey = QStringLiteral("nimb.update.ready");
inline const QString kNimbUpdateTriedKey = QStringLiteral("nimb.update.tried");

// The update folder in the user's temporary folder, made when missing; empty when it cannot be.
QCoro::Task<QString> _dir();
QString nimbUpdateFolder();

// The archive's file name: the last segment of the address's path, without its query. Empty
// when that is no plain file name (a folder, "..", a device name, the script's own name) or
// not one of ours ("elvane-….zip").
QString nimbArchiveName(const QUrl& url);

// True only for a file directly inside the update folder with one of our archive names: the
// only files a ready record or a failed check may ever have deleted.
bool nimbIsOwnArchive(const QString& path);

// Downloads an offer's archive into the update folder and proves it genuine; an archive already
// there and genuine is the result without any network access. A download of the same archive
// that is under way is joined, not started again. `progress` hears the received fraction when
// the total is known.
QCoro::Task<NimbDownloadResult> _download(NimbUpdate offer, std::function<void(double)> progress = {});

// At start: installs a download of an earlier run that is ready (the app then ends and the script
// restarts it); true when it did. Removes a record that is stale.
QCoro::Task<bool> _pendingWindows(QPointer<QObject> context, PreferencesStore& preferences);

// Makes closing the app install the archive, replacing any earlier such arrangement.
void _installOnExit(const NimbArchive& archive);

enum class NimbApplyResult {
    Started, // the script runs (with restart, the app has ended)
    NotGenuine, // the archive failed its check; it and its ready record are gone
    Failed, // the script could not be written or started
};
// Checks the archive again, writes the apply script and starts it; with `restart` the app ends.
NimbApplyResult _applyWindowsNow(const NimbArchive& archive, bool restart);
QCoro::Task<NimbApplyResult> _applyWindows(NimbArchive archive, bool restart);

// A text as a PowerShell single-quoted string: every quote character PowerShell knows (the
// apostrophe and the typographic single quotes U+2018 to U+201B) doubled inside "'…'".
QString nimbPowerShellQuoted(const QString& text);
// The apply script: waits for the app to end and installs nothing when it has not; checks the
// archive's SHA-256 against `sha256` (the digest the app verified) right before unpacking it;
// keeps a copy of the installation folder in `keepFolder`, copies the archive's one top folder
// over the installation folder and, when that copy fails, puts the kept copy back; logs a failure
// next to the archive; with `restart` starts the app again once it has ended. Every line ends
// with CR LF.
QString nimbApplyScript(const QString& installFolder, const QString& executable, qint64 processId,
    bool restart, const QString& workFolder, const QString& archivePath, const QString& keepFolder,
    const QByteArray& sha256);

} // namespace elvane
