#pragma once

#include "link/nimb_shared_task.h"
#include "utils/observable.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace elvane {

class NimbApi;
class PreferencesStore;

// The registry text as last fetched and applied.
inline const QString kNimbRegistryKey = QStringLiteral("nimb.registry");

// Raised by one on every applied registry; the apps page re-renders on it.
ObservableValue& nimbRegistryVersion();

// Makes a registry text the current catalogue when it parses, every app converts and it names
// at least two apps; this app's built-in row is appended when the registry lacks it. Nothing
// of a registry that fails is applied.
bool applyNimbRegistry(const QString& text);

// The registry's cache load and fetches. The app's family layer holds one for the whole run (the
// functions below); tests may make their own against their own server and store.
class NimbRegistry {
public:
    using StoreSource = std::function<PreferencesStore*()>;

    // `afterCacheLoad` starts the work that follows the first cache load (the content refresh).
    NimbRegistry(NimbApi& api, StoreSource store, std::function<void()> afterCacheLoad);

    // Applies the cached registry once (at once: it is read from the preferences store).
    QCoro::Task<> ensure();
    // Fetches and applies the registry; true when a fetched registry was applied. Without
    // `force` the last result is reused, or a running fetch joined.
    QCoro::Task<bool> refresh(bool force = false);

private:
    void _loadCache();
    QCoro::Task<bool> _fetchAndKeep();
    QCoro::Task<bool> _fetch();

    NimbApi& _api;
    StoreSource _store;
    std::function<void()> _afterCacheLoad;
    bool _loaded = false;
    SharedTask<bool> _running;
    std::optional<bool> _lastResult;
};

// The app's registry, on its family server and its preferences store.
NimbRegistry& nimbRegistry();
QCoro::Task<> ensureNimbRegistry();
QCoro::Task<bool> refreshNimbRegistry(bool force = false);

} // namespace elvane
