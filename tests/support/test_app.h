#pragma once

// A fresh app per test case, on fakes: no test shares an app with another or resets one.

#include "elvane_app.h"
#include "fakes.h"
#include "link/nimb_api.h"

#include <memory>
#include <optional>

namespace elvane::testing {

struct TestAppOptions {
    std::unique_ptr<PreferencesStore> preferences; // a MemoryPreferences when empty
    // The language catalogue; the installed one when not given.
    std::optional<QByteArray> catalogue;
    bool loadData = true; // the installed divination data
    bool initialise = false; // load the saved readings and hook up family links, as the app's entry does
    // A family server that refuses at once (a closed port of 127.0.0.1) when empty: what the app
    // fetches by itself (the start-up check, the placements) never leaves the machine.
    std::unique_ptr<NimbApi> familyApi;
    std::optional<qint64> clockMs; // a ManualClock at this time; the system clock otherwise
    std::unique_ptr<ReportService> reports; // a FakeReportService when empty
    QString contentFolder; // a folder of the test's own is best; the default content folder otherwise
    QString profilePath;
    std::unique_ptr<NimbPlatform> nimbPlatform; // the system's own when empty: no Windows builds
    QByteArray updateKey; // the local family server's test key when empty
    // Whether the apps button's start-up update check runs when a window shows the home shell.
    // Off by default: a check still fetching when the test's app goes would come back to nothing.
    bool startupUpdateCheck = false;
};

class TestApp {
public:
    explicit TestApp(TestAppOptions options = {});
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    ElvaneApp& app() { return *_app; }
    ElvaneApp* operator->() { return _app.get(); }

    // The fakes the app runs on; memory() is null when the test's store is another kind, and
    // reports() when the test gave its own service.
    MemoryPreferences* memory() { return _memory; }
    RecordingUrlLauncher& launcher() { return *_launcher; }
    FakeReportService* reports() { return _reports; }
    ScriptableRandom& random() { return *_random; }
    ManualClock* clock() { return _clock; }

private:
    MemoryPreferences* _memory = nullptr;
    RecordingUrlLauncher* _launcher = nullptr;
    FakeReportService* _reports = nullptr;
    ScriptableRandom* _random = nullptr;
    ManualClock* _clock = nullptr;
    std::unique_ptr<ElvaneApp> _app;
};

// Scripts the current test app's draws for the lifetime of this object.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(ScriptableRandom::Script script);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    ScriptableRandom& _random;
    ScriptableRandom::Script _previous;
};

} // namespace elvane::testing
