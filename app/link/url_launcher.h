#pragma once

#include <QString>
#include <QUrl>

namespace elvane {

class Messages;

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

// What to tell when no program could open `url`: where the file or folder is on this device,
// or the address.
QString cannotOpenText(const QUrl& url);
// Opens `url`; when no program takes it, says so in `messages`, so that a press never does
// nothing visible. True when it opened.
bool openOrTell(UrlLauncher& launcher, Messages& messages, const QUrl& url);

// The launcher of the app that runs.
UrlLauncher& urlLauncher();

} // namespace elvane
