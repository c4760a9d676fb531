#pragma once

#include <QUrl>

namespace elvane {

// Opens web, telephone and mail addresses in the user's external applications.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // True when an application took the address.
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's default handlers (browser, dialler, mail program).
class DesktopUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override;
};

// The launcher of the app that runs.
UrlLauncher& urlLauncher();

} // namespace elvane
