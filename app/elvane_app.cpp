#include "elvane_app.h"

#include "engine/random_source.h"
#include "engine/words.h"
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
#include "utils/single_instance.h"

#include <QQmlEngine>
#include <QTimer>

namespace elvane {

namespace {
ElvaneApp* s_current = nullptr;
}

AppServices::AppServices() = default;
AppServices::AppServices(AppServices&&) noexcept = default;
AppServices& AppServices::operator=(AppServices&&) noexcept = default;
AppServices::~AppServices() = default;

AppServices AppServices::desktop(const QStringList& arguments, std::unique_ptr<SingleInstance> instance)
{
    AppServices services;
    services.preferences = std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultPath(),
        !instance || instance->mayWrite() ? JsonFilePreferences::Own : JsonFilePreferences::ReadOnly);
    services.instance = std::move(instance);
    auto api = std::make_unique<NimbApi>();
    api->configure(arguments); // the family server: --family-server, ELVANE_FAMILY_SERVER
    services.familyApi = std::move(api);
    return services;
}

ElvaneApp::ElvaneApp(AppServices services, QObject* parent)
    : QObject(parent)
    , _instance(std::move(services.instance))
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
        _messages.get(),
    });
    _history = std::make_unique<History>(_preferences.get());
    // Heard on the saving thread, told on this one.
    _preferences->setSaveListener([this](bool saved) {
        QMetaObject::invokeMethod(
            this, [this, saved] { heardSave(saved); }, Qt::QueuedConnection);
    });
    if (_instance)
        connect(_instance.get(), &SingleInstance::activationRequested, this, &ElvaneApp::activationRequested);
}

ElvaneApp::~ElvaneApp()
{
    _preferences->setSaveListener({}); // nobody is left to tell
    flushSaves(); // a failed save is tried once more here, with everything in memory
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
    _instance.reset();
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
    // Queued, so that the notices come once the window is up.
    connect(
        _history.get(), &History::keptAside, this, &ElvaneApp::noticeReadingsKeptAside, Qt::QueuedConnection);
    QTimer::singleShot(0, this, &ElvaneApp::showStartNotices);
    _history->load(); // not awaited: the views show the readings when the load notifies
    hookUpNimb([this](int i) { showSection(i); });
}

bool ElvaneApp::flushSaves()
{
    return _preferences->flush();
}

// Losing saved readings silently would look like success: the user is told once, with the
// place where the copy is kept, and the notice stays until it is answered.
void ElvaneApp::showStartNotices()
{
    const QString text = startNotice(_preferences->start());
    if (!text.isEmpty())
        _messages->show(text, QString(), {}, Messages::kUntilAnswered);
}

// A failed save keeps everything in memory and is tried again with the next change; the user
// hears of it once, not at every change, and again only after saving worked in between.
void ElvaneApp::heardSave(bool saved)
{
    if (saved || _savesFailing) {
        _savesFailing = !saved;
        return;
    }
    _savesFailing = true;
    _messages->show(saveFailedNotice(), QString(), {}, Messages::kUntilAnswered);
}

QString ElvaneApp::saveFailedNotice()
{
    return t("Your readings cannot be saved right now. They stay in this window, and saving is tried "
             "again with every change and when you close the app.");
}

void ElvaneApp::noticeReadingsKeptAside(const QString& key)
{
    _messages->show(
        keptAsideNotice(_preferences->start().path, key), QString(), {}, Messages::kUntilAnswered);
}

QString ElvaneApp::startNotice(const PreferencesStart& start)
{
    switch (start.kind) {
    case PreferencesStart::SetAside:
        return fill(
            t("Your saved readings and settings could not be read. The damaged file was kept as {path}."),
            { { QStringLiteral("path"), start.copy } });
    case PreferencesStart::Unreadable:
        return fill(
            t("Your saved readings and settings in {path} cannot be read. Nothing will be saved until "
              "the app is started again, so that file is not overwritten."),
            { { QStringLiteral("path"), start.path } });
    case PreferencesStart::Unwritable:
        return fill(
            t("Readings of this session cannot be kept: nothing can be saved in the folder of {path}. "
              "They will be gone when the app is closed."),
            { { QStringLiteral("path"), start.path } });
    case PreferencesStart::ReadOnlyFile:
        return fill(t("Your saved readings and settings in {path} are read-only. Nothing will be saved "
                      "this session, so that file stays as you left it."),
            { { QStringLiteral("path"), start.path } });
    case PreferencesStart::InUse:
        return fill(t("Another Elvane window uses {path} but does not answer. Readings of this session "
                      "will not be kept, so that its readings are not overwritten."),
            { { QStringLiteral("path"), start.path } });
    case PreferencesStart::Sound:
        break;
    }
    return {};
}

QString ElvaneApp::keptAsideNotice(const QString& path, const QString& key)
{
    // The key first: a path may hold braces, a key of ours never does.
    return fill(
        t("Some saved readings could not be read. A copy of them was kept in {path} under \"{key}\"."),
        { { QStringLiteral("key"), key }, { QStringLiteral("path"), path } });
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

QStringList ElvaneApp::ramalTopics() const
{
    return _data ? _data->ramalTopics() : QStringList();
}

QStringList ElvaneApp::tarotTopics() const
{
    return _data ? _data->tarotTopics() : QStringList();
}

} // namespace elvane
