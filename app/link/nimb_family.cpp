#include "nimb_family.h"

#include "elvane_app.h"
#include "link/nimb_api.h"

namespace elvane {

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
    , _places(*_api, _preferences, *_launcher, *_clock)
{
    _api->setClock(*_clock);
}

NimbFamily::~NimbFamily() = default;

const QList<NimbApp>& NimbFamily::apps() const
{
    return _applied ? *_applied : builtInNimbApps();
}

void NimbFamily::setApps(QList<NimbApp> apps)
{
    if (apps.isEmpty())
        return;
    _applied = std::move(apps);
}

NimbFamily& nimbFamily()
{
    return ElvaneApp::current().family();
}

} // namespace elvane
