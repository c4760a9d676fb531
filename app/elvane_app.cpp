#include "elvane_app.h"

#include "engine/random_source.h"
#include "i18n/i18n.h"
#include "link/nimb_api.h"
#include "link/nimb_archive.h"
#include "link/nimb_clock.h"
#include "link/nimb_content.h"
#include "link/nimb_family.h"
#include "link/nimb_hookup.h"
#include "link/nimb_link.h"
#include "link/nimb_platform.h"
#include "link/url_launcher.h"
#include "report/report_service.h"
#include "store/history.h"
#include "theme.h"
#include "utils/clipboard.h"
#include "utils/messages.h"
#include "utils/preferences.h"

#include <QQmlEngine>

namespace elvane {

namespace {
ElvaneApp* s_current = nullptr;
}

AppServices::AppServices() = default;
AppServices::AppServices(AppServices&&) noexcept = default;
AppServices& AppServices::operator=(AppServices&&) noexcept = default;
AppServices::~AppServices() = default;

AppServices AppServices::desktop(const QStringList& arguments)
{
    AppServices services;
    services.preferences = std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultPath());
    auto api = std::make_unique<NimbApi>();
    api->configure(arguments); // the family server: --family-server, ELVANE_FAMILY_SERVER
    services.familyApi = std::move(api);
    return services;
}

ElvaneApp::ElvaneApp(AppServices services, QObject* parent)
    : QObject(parent)
    , _preferences(std::move(services.preferences))
    , _language(std::make_unique<I18n>(nullptr))
    , _random(services.random ? std::move(services.random) : std::make_unique<SecureRandomSource>())
    , _clock(services.clock ? std::move(services.clock) : std::make_unique<SystemClock>())
    , _launcher(services.launcher ? std::move(services.launcher) : std::make_unique<DesktopUrlLauncher>())
    , _clipboard(std::make_unique<Clipboard>(nullptr))
    , _theme(std::make_unique<ThemeBridge>(nullptr))
    , _messages(std::make_unique<Messages>(nullptr))
{
    Q_ASSERT(!s_current); // one app at a time
    Q_ASSERT(_preferences);
    s_current = this;
    _reports = services.reports
        ? std::move(services.reports)
        : std::make_unique<PdfReportService>(PdfReportService::defaultFolder(), *_launcher);
    _family = std::make_unique<NimbFamily>(NimbFamily::Setup {
        services.familyApi ? std::move(services.familyApi) : std::make_unique<NimbApi>(),
        _preferences.get(),
        _launcher.get(),
        _clock.get(),
        services.contentFolder.isEmpty() ? nimbContentFolder() : services.contentFolder,
        services.profilePath.isEmpty() ? nimbProfilePath() : services.profilePath,
        std::move(services.nimbPlatform),
        services.updateKey.isEmpty() ? nimbBuildUpdateKey() : services.updateKey,
    });
    _history = std::make_unique<History>(_preferences.get());
}

ElvaneApp::~ElvaneApp()
{
    // Members go in the reverse order of their making. The app stays current until they have
    // all gone, so what they do on the way out still finds the members made before them.
    _exitHook = nullptr;
    _data.reset();
    _history.reset();
    _family.reset();
    _reports.reset();
    _messages.reset();
    _theme.reset();
    _clipboard.reset();
    _launcher.reset();
    _clock.reset();
    _random.reset();
    _language.reset();
    _preferences.reset();
    s_current = nullptr;
}

ElvaneApp& ElvaneApp::current()
{
    if (!s_current)
        qFatal("Elvane: no app is running");
    return *s_current;
}

bool ElvaneApp::exists()
{
    return s_current != nullptr;
}

ElvaneApp* ElvaneApp::create(QQmlEngine*, QJSEngine*)
{
    ElvaneApp* app = &current();
    QQmlEngine::setObjectOwnership(app, QQmlEngine::CppOwnership);
    return app;
}

void ElvaneApp::initialise()
{
    _history->load(); // not awaited: the views show the readings when the load notifies
    hookUpNimb([this](int i) { showSection(i); });
}

void ElvaneApp::setData(std::shared_ptr<const ElvaneData> data)
{
    _data = std::move(data);
    emit dataChanged();
}

void ElvaneApp::showSection(Section section)
{
    if (section < Tarot || section > MyReadings || section == _section)
        return;
    _section = section;
    emit sectionChanged();
}

void ElvaneApp::setExitHook(std::function<void()> hook)
{
    _exitHook = std::move(hook);
}

void ElvaneApp::requestExit()
{
    // Taken out first: the hook may set another, and it runs only once.
    const std::function<void()> hook = std::exchange(_exitHook, nullptr);
    if (hook)
        hook();
}

void ElvaneApp::flushSaves()
{
    // The preferences store writes each change before it returns, so nothing is pending yet.
}

QStringList ElvaneApp::ramalTopics() const
{
    return _data ? _data->ramalTopics() : QStringList();
}

QStringList ElvaneApp::tarotTopics() const
{
    return _data ? _data->tarotTopics() : QStringList();
}

} // namespace elvane
