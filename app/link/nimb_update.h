#pragma once

#include "link/nimb_apps.h"
#include "link/nimb_archive.h"
#include "link/nimb_shared_task.h"
#include "utils/observable.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace elvane {

class NimbPlatform;

// One update offer: a newer build of a family app that the registry announces.
struct NimbUpdate {
    NimbApp appEntry; // the registry entry whose build is offered
    qint64 build = 0;
    qint64 size = 0; // the archive's announced length; 0 when none was announced
    QString url; // where the archive is downloaded from
    bool install = false; // never set by this system; such offers are neither counted nor listed
    NimbArchiveSeal seal; // what the archive must be, as the registry announced it

    // An update of this app itself.
    bool isSelf() const { return appEntry.id == kNimbAppId; }
};

// The offer of an entry's Windows build when it is newer than `installedBuild`. Throws
// std::invalid_argument when the entry's "build" or "size" is there but is no number.
std::optional<NimbUpdate> nimbOffer(const NimbApp& appEntry, qint64 installedBuild);

// This app's offer from the current registry (fetched anew with `force`); none on a system that
// takes no Windows builds or in a build without the family's key. Throws like nimbOffer for a malformed
// entry.
QCoro::Task<std::optional<NimbUpdate>> nimbSelfUpdate(bool force = false);

// A check for this app's offer, which tells a registry that could not be fetched apart from one
// that offers nothing, so that nobody is told "Up to date" on the strength of an old copy.
struct NimbSelfCheck {
    bool fetched = false; // the registry came fresh from the server and was applied
    // Made without the family's key: no archive can be proven genuine, so nothing is ever
    // offered, and "no offer" says nothing about the installed build being the newest.
    bool keyless = false;
    std::optional<NimbUpdate> offer;
};
// nimbSelfUpdate with the fetch's outcome. Throws like nimbOffer for a malformed entry.
QCoro::Task<NimbSelfCheck> nimbCheckSelfUpdate(bool force = false);
// Offers for the family's other apps: none on the desktop.
QCoro::Task<QList<NimbUpdate>> nimbOtherUpdates();

// The number of pending updates: the other offers that are not installs, plus this app's own.
int nimbPendingCount(const std::optional<NimbUpdate>& self, const QList<NimbUpdate>& others);
// The pending-update count the apps button shows as its badge.
ObservableValue& nimbUpdateCount();

// The start-up check, once per process: installs an update downloaded in an earlier run, or
// finds this app's offer, sets the count and downloads the offered build for installation when
// the app closes. `context` is the calling view; once it is gone nothing more is shown.
QCoro::Task<> nimbCheckForUpdates(QPointer<QObject> context);

// The update the user asked for: downloads this app's offer under a progress dialog and installs
// it, which restarts the app. False for an offer of another app, or when it could not be started.
QCoro::Task<bool> runNimbUpdate(QPointer<QObject> context, NimbUpdate offer);

// A build number as the date it was made in India: "dd-MM-yyyy".
QString nimbBuildDate(qint64 build);
// The progress dialog's text: "Downloading…", then with the percentage once one is known.
QString nimbProgressText(std::optional<double> fraction);
// The apps button's tooltip for a pending-update count.
QString nimbAppsTooltip(int count);

// The progress dialog of a user-requested update as the views see it: shown while `active`.
class NimbUpdateProgress : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)

public:
    // Not default-constructible, so that QML takes the app's own through create().
    explicit NimbUpdateProgress(QObject* parent);
    static NimbUpdateProgress* create(QQmlEngine*, QJSEngine*);

    bool active() const { return _active; }
    QString title() const { return _title; }
    QString text() const { return nimbProgressText(_fraction); }
    bool known() const { return _fraction.has_value(); }
    double fraction() const { return _fraction.value_or(0); }

    void open(const QString& title);
    void setFraction(double fraction);
    void close();

signals:
    void changed();

private:
    bool _active = false;
    QString _title;
    std::optional<double> _fraction;
};

// A running download's progress, for everyone who waits for it.
class NimbProgressRelay : public QObject {
    Q_OBJECT
signals:
    void progressed(double fraction);
};

// The updates' state for one run of the app: the platform, the key archives are checked with,
// the pending count, the start-up flag, the downloads under way and the progress dialog.
class NimbUpdates {
public:
    NimbUpdates(NimbPlatform& platform, QByteArray publicKey);
    ~NimbUpdates();

    NimbPlatform& platform() { return _platform; }
    const QByteArray& publicKey() const { return _publicKey; }
    // A build made without the family's key can prove no archive genuine, so it offers nothing
    // and downloads nothing.
    bool hasKey() const { return _publicKey.size() == 32; }
    // The most a download may write when its offer names no size, and the most any offer may
    // name: far above any real build (a whole build zips to well under 100 MiB).
    static constexpr qint64 kArchiveCeiling = qint64(512) * 1024 * 1024;
    qint64 archiveCeiling() const { return _archiveCeiling; }
    void setArchiveCeiling(qint64 bytes) { _archiveCeiling = bytes; } // for tests

    ObservableValue& count() { return _count; }
    NimbUpdateProgress& progress() { return _progress; }

    // Marks the start-up check as begun; false when it had begun already.
    bool beginStartupCheck();

    struct Download {
        SharedTask<NimbDownloadResult> task;
        std::shared_ptr<NimbProgressRelay> relay;
    };
    // The download of one archive path while it runs.
    std::optional<Download> running(const QString& path) const;
    void setRunning(const QString& path, Download download);
    // Forgets the download of `path` when it is still the one `relay` belongs to.
    void finished(const QString& path, const NimbProgressRelay* relay);
    QStringList runningPaths() const { return _running.keys(); }

private:
    NimbPlatform& _platform;
    QByteArray _publicKey;
    qint64 _archiveCeiling = kArchiveCeiling;
    ObservableValue _count { 0 };
    bool _startupCheckBegun = false;
    QHash<QString, Download> _running;
    NimbUpdateProgress _progress { nullptr };
};

} // namespace elvane
