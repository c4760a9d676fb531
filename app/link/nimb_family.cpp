/*
 * Builds the family layer's parts around one server client and one preferences store, and holds
 * the app list in force. The free functions reach that state through the running app, so they need
 * a current ElvaneApp.
 */
#include "nimb_family.h"

#include "elvane_app.h"
#include "link/nimb_api.h"
#include "link/nimb_platform.h"

namespace elvane {

// Members are built in the header's order, so _api and _preferences must stay declared above the
// parts that take them. The api, launcher and clock are dereferenced here and must not be null; a
// null platform selects the desktop one.
NimbFamily::NimbFamily(Setup setup)
    : _api(std::move(setup.api))
    , _preferences(setup.preferences)
    , _launcher(setup.launcher)
    , _clock(setup.clock)
    , _contentFolder(std::move(setup.contentFolder))
    , _profilePath(std::move(setup.profilePath))
    , _content(
          *_api, [this] { return _preferences; }, _contentFolder)
    , _registry(
          *_api, [this] { return _preferences; }, [this] { _content.refresh(); })
    , _platform(setup.platform ? std::move(setup.platform) : desktopNimbPlatform())
    , _updates(std::make_unique<NimbUpdates>(*_platform, std::move(setup.updateKey)))
    , _places(*_api, _preferences, *_launcher, *_clock, setup.messages)
{
    _api->setClock(*_clock);
}

NimbFamily::~NimbFamily()
{
    _updates.reset(); // it works on the platform
}

const QList<NimbApp>& NimbFamily::apps() const
{
    return _applied ? *_applied : builtInNimbApps();
}

void NimbFamily::setApps(QList<NimbApp> apps)
{
    if (apps.isEmpty())
        return;
    // Replaces the list that apps() hands out by reference, so iterators into the earlier applied
    // list must not be used afterwards.
    _applied = std::move(apps);
}

NimbFamily& nimbFamily()
{
    return ElvaneApp::current().family();
}

// The catalogue's operations that read the family's state or its server.

void setNimbApps(QList<NimbApp> apps)
{
    nimbFamily().setApps(std::move(apps));
}

const QList<NimbApp>& nimbApps()
{
    return nimbFamily().apps();
}

std::optional<NimbApp> nimbAppById(const QString& id)
{
    for (const auto& app : nimbApps()) {
        if (app.id == id)
            return app;
    }
    return std::nullopt;
}

QUrl NimbApp::webUrl(const NimbQuery& query) const
{
    return NimbApi::instance().url(QStringLiteral("/static/") + web + QLatin1Char('/'), query);
}

} // namespace elvane
