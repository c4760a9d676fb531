/*
 * Loads the app catalogue from the preferences once, then fetches a newer text, applies it and
 * saves it. ensure() begins that chain, and refresh() lets callers share a running fetch or the
 * last result; each applied text raises a version number that views can watch.
 */
#include "nimb_registry.h"

#include "link/nimb_api.h"
#include "link/nimb_apps.h"
#include "link/nimb_family.h"
#include "utils/preferences.h"

#include <QNetworkAccessManager>

namespace elvane {

using namespace std::chrono_literals;

ObservableValue& nimbRegistryVersion()
{
    return nimbFamily().registryVersion();
}

bool applyNimbRegistry(const QString& text)
{
    auto apps = readNimbRegistry(text);
    if (!apps)
        return false;
    setNimbApps(std::move(*apps));
    // Raised after the catalogue is replaced, so an observer that reads it again finds the new
    // one.
    nimbRegistryVersion().setValue(nimbRegistryVersion().toInt() + 1);
    return true;
}

NimbRegistry::NimbRegistry(NimbApi& api, StoreSource store, std::function<void()> afterCacheLoad)
    : _api(api)
    , _store(std::move(store))
    , _afterCacheLoad(std::move(afterCacheLoad))
{
}

QCoro::Task<> NimbRegistry::ensure()
{
    if (!_loaded)
        _loadCache();
    co_return;
}

void NimbRegistry::_loadCache()
{
    if (auto* store = _store()) {
        if (const auto cached = store->text(kNimbRegistryKey))
            applyNimbRegistry(*cached); // a broken copy leaves the built-in catalogue in place
    }
    // Set before the callback runs, so that a call of ensure() from there does not load again.
    _loaded = true;
    refresh(); // neither is waited for: the cached catalogue is current already
    if (_afterCacheLoad)
        _afterCacheLoad();
}

QCoro::Task<bool> NimbRegistry::refresh(bool force)
{
    if (!force) {
        // A failed result is reused as well; only `force` fetches again after one.
        if (_lastResult)
            co_return *_lastResult;
        if (_running.isStarted() && !_running.isFinished())
            co_return co_await _running.join();
    }
    auto running = SharedTask<bool>::start(_fetchAndKeep());
    // Later callers join this fetch; an earlier one still running goes on for those already
    // waiting.
    _running = running;
    co_return co_await running.join();
}

QCoro::Task<bool> NimbRegistry::_fetchAndKeep()
{
    const bool result = co_await _fetch();
    _lastResult = result; // whichever fetch ends last decides
    co_return result;
}

QCoro::Task<bool> NimbRegistry::_fetch()
{
    const auto client = _api.newClient(); // opened for this request only
    const auto text
        = co_await _api.fetchText(*client, _api.stampedUrl(QStringLiteral("/static/nimb-apps.json")), 20s);
    // Applied before it is saved, so a text that fails never replaces the last good copy.
    if (!text || !applyNimbRegistry(*text))
        co_return false;
    auto* store = _store();
    co_return store && store->setText(kNimbRegistryKey, *text);
}

NimbRegistry& nimbRegistry()
{
    return nimbFamily().registry();
}

QCoro::Task<> ensureNimbRegistry()
{
    return nimbRegistry().ensure();
}

QCoro::Task<bool> refreshNimbRegistry(bool force)
{
    return nimbRegistry().refresh(force);
}

} // namespace elvane
