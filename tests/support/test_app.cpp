#include "test_app.h"

#include "engine/elvane_data.h"
#include "i18n/i18n.h"
#include "link/nimb_api.h"
#include "link/nimb_family.h"
#include "link/nimb_platform.h"
#include "update_signing.h"

namespace elvane::testing {

TestApp::TestApp(TestAppOptions options)
{
    AppServices services;
    if (options.preferences) {
        // Gives null for any other kind of store, which is then used all the same.
        _memory = dynamic_cast<MemoryPreferences*>(options.preferences.get());
        services.preferences = std::move(options.preferences);
    } else {
        auto memory = std::make_unique<MemoryPreferences>();
        _memory = memory.get();
        services.preferences = std::move(memory);
    }
    auto launcher = std::make_unique<RecordingUrlLauncher>();
    // Taken before the move, which leaves the local pointer null.
    _launcher = launcher.get();
    services.launcher = std::move(launcher);
    if (options.reports) {
        services.reports = std::move(options.reports);
    } else {
        auto reports = std::make_unique<FakeReportService>();
        _reports = reports.get();
        services.reports = std::move(reports);
    }
    auto random = std::make_unique<ScriptableRandom>();
    _random = random.get();
    services.random = std::move(random);
    // Tests whether a time was given, not its value, so 0 also sets a manual clock.
    if (options.clockMs) {
        auto clock = std::make_unique<ManualClock>(*options.clockMs);
        _clock = clock.get();
        services.clock = std::move(clock);
    }
    if (options.familyApi) {
        services.familyApi = std::move(options.familyApi);
    } else {
        // A port nothing listens on: what the app fetches by itself (the start-up check, the
        // placements feed when its host is shown) fails at once instead of going out to the internet.
        auto refusing = std::make_unique<NimbApi>();
        refusing->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
        services.familyApi = std::move(refusing);
    }
    services.nimbPlatform = std::move(options.nimbPlatform);
    services.updateKey = options.updateKey.isEmpty() ? QByteArray::fromStdString(tools::testUpdatePublicKey())
                                                     : options.updateKey;
    services.contentFolder = options.contentFolder;
    services.profilePath = options.profilePath;
    _app = std::make_unique<ElvaneApp>(std::move(services));
    if (!options.startupUpdateCheck)
        _app->family().updates().beginStartupCheck(); // as if it had run already

    // A given catalogue wins even when its bytes are empty; only nullopt selects the installed
    // one.
    const CatalogueAssets assets(
        options.catalogue ? options.catalogue : ResourceAssets().read("assets/i18n.json"));
    // A constructor cannot co_await, so this blocks until the coroutine has finished.
    QCoro::waitFor(initI18n(assets, &_app->preferences()));
    if (options.loadData) {
        const auto loaded = QCoro::waitFor(ElvaneData::load(assets));
        // Ends the test program here, before any test can run without its data.
        if (!loaded.data)
            qFatal("%s", qPrintable(loaded.error));
    }
    if (options.initialise)
        _app->initialise();
}

TestApp::~TestApp() = default;

// Needs a current app whose random source is a ScriptableRandom, or the reference cast throws. The
// app must outlive this object, which writes to that source again when destroyed.
ScopedRandomSource::ScopedRandomSource(ScriptableRandom::Script script)
    : _random(dynamic_cast<ScriptableRandom&>(ElvaneApp::current().random()))
    , _previous(std::move(_random.script))
{
    _random.script = std::move(script);
}

ScopedRandomSource::~ScopedRandomSource()
{
    // Nested scopes unwind from the inside out; an empty earlier script brings back the secure
    // draws.
    _random.script = std::move(_previous);
}

} // namespace elvane::testing
