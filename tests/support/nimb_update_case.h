#pragma once

// What the update tests start from: an app on a local family server and a faked Windows system
// in a folder of their own, with every message the snack bar shows recorded.

#include "fakes.h"
#include "nimb_test_support.h"
#include "nimb_update_support.h"
#include "test_app.h"
#include "utils/messages.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace elvane::testing {

class NimbUpdateCase : public QObject {
protected:
    // `startupUpdateCheck`: the app checks for updates once after its first frame, as it starts.
    explicit NimbUpdateCase(bool startupUpdateCheck)
        : _startupUpdateCheck(startupUpdateCheck)
    {
    }

    std::unique_ptr<LocalFamily> _family;
    std::unique_ptr<QTemporaryDir> _temp;
    FakeNimbPlatform* _platform = nullptr;
    TrustingNimbApi* _api = nullptr;
    std::unique_ptr<TestApp> _app;
    OfferedBuild _build;
    QStringList _shown; // every message the snack bar has shown since the app started

    // A fresh app, on a system that runs Windows builds or not; `updateKey` replaces the local
    // family server's key (one that is not 32 bytes long stands for a build made without one).
    void startApp(bool windows = true, QByteArray updateKey = {})
    {
        _app.reset();
        auto api = _family->makeApi();
        _api = api.get();
        auto platform = std::make_unique<FakeNimbPlatform>(_temp->path());
        platform->windows = windows;
        _platform = platform.get();
        _app = std::make_unique<TestApp>(TestAppOptions { .loadData = false,
            .familyApi = std::move(api),
            .contentFolder = _temp->filePath("content"),
            .profilePath = _temp->filePath("profile.json"),
            .nimbPlatform = std::move(platform),
            .updateKey = std::move(updateKey),
            .startupUpdateCheck = _startupUpdateCheck });
        _shown.clear();
        Messages& messages = _app->app().messages();
        connect(&messages, &Messages::currentChanged, &messages, [this, &messages] {
            if (messages.showing())
                _shown << messages.text();
        });
    }

    // For the test's init() and cleanup().
    void startCase()
    {
        _family = std::make_unique<LocalFamily>(true); // archives come only over https
        QVERIFY(_family->started);
        _temp = std::make_unique<QTemporaryDir>();
        startApp();
    }
    void endCase()
    {
        _app.reset();
        _family.reset();
        _temp.reset();
    }

    MemoryPreferences& preferences() { return *_app->memory(); }
    QString archivePath() const { return _temp->filePath("nimb_updates/") + _build.fileName(); }

private:
    bool _startupUpdateCheck;
};

} // namespace elvane::testing
