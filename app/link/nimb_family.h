#pragma once

#include "link/nimb_apps.h"
#include "link/nimb_content.h"
#include "link/nimb_link.h"
#include "link/nimb_places.h"
#include "link/nimb_registry.h"
#include "link/nimb_update.h"
#include "utils/observable.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace elvane {

class NimbApi;
class NimbClock;
class Messages;
class NimbPlatform;
class PreferencesStore;
class UrlLauncher;

// The family layer's state for one run of the app: the family server client, the catalogue in
// force and its version, the registry's cache and fetches, the content refresh, and this app's
// profile hook. The app owns one; the family's named operations (nimbApps, refreshNimbRegistry,
// refreshNimbContent…) read from it.
class NimbFamily {
public:
    struct Setup {
        std::unique_ptr<NimbApi> api;
        PreferencesStore* preferences = nullptr; // the app's store: the family's last good copies
        UrlLauncher* launcher = nullptr;
        const NimbClock* clock = nullptr;
        QString contentFolder;
        QString profilePath;
        std::unique_ptr<NimbPlatform> platform; // what installing updates needs from the system
        QByteArray updateKey; // the Ed25519 public key update archives are checked with
        Messages* messages = nullptr; // where a link that nothing opens is told
    };

    explicit NimbFamily(Setup setup);
    ~NimbFamily();

    NimbApi& api() { return *_api; }
    PreferencesStore* preferences() const { return _preferences; }
    UrlLauncher& launcher() { return *_launcher; }
    const NimbClock& clock() const { return *_clock; }
    const QString& contentFolder() const { return _contentFolder; }
    const QString& profilePath() const { return _profilePath; }

    // The catalogue in force: the applied list, or the built-in one before any was applied.
    const QList<NimbApp>& apps() const;
    // Makes `apps` the applied list; an empty list is ignored.
    void setApps(QList<NimbApp> apps);
    ObservableValue& registryVersion() { return _registryVersion; }
    NimbRegistry& registry() { return _registry; }

    NimbContent& content() { return _content; }
    ObservableValue& contentVersion() { return _contentVersion; }

    std::function<NimbProfile()>& profileSource() { return _profileSource; }

    NimbUpdates& updates() { return *_updates; }
    // The placements feed: its items, today's closings and its once-per-process start.
    NimbPlaces& places() { return _places; }

private:
    std::unique_ptr<NimbApi> _api;
    PreferencesStore* _preferences;
    UrlLauncher* _launcher;
    const NimbClock* _clock;
    QString _contentFolder;
    QString _profilePath;

    std::optional<QList<NimbApp>> _applied;
    ObservableValue _registryVersion { 0 };
    NimbContent _content;
    ObservableValue _contentVersion { 0 };
    NimbRegistry _registry;
    std::function<NimbProfile()> _profileSource = [] { return NimbProfile {}; };
    std::unique_ptr<NimbPlatform> _platform;
    std::unique_ptr<NimbUpdates> _updates;
    NimbPlaces _places;
};

// The family layer of the app that runs.
NimbFamily& nimbFamily();

} // namespace elvane
