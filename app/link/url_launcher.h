#pragma once

#include <QList>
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

// Records what it is asked to open and answers as told; for tests.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool open(const QUrl& url) override
    {
        opened << url;
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true;
};

// The launcher the app uses; the desktop's unless a test put its own in place.
UrlLauncher& urlLauncher();
// Null gives back the desktop launcher. The launcher must outlive its use.
void setUrlLauncher(UrlLauncher* launcher);

} // namespace elvane
