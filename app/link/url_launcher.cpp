#include "url_launcher.h"

#include <QDesktopServices>

namespace elvane {

namespace {

DesktopUrlLauncher& desktopLauncher()
{
    static DesktopUrlLauncher launcher;
    return launcher;
}

UrlLauncher* s_launcher = nullptr;

} // namespace

bool DesktopUrlLauncher::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

UrlLauncher& urlLauncher()
{
    return s_launcher ? *s_launcher : desktopLauncher();
}

void setUrlLauncher(UrlLauncher* launcher)
{
    s_launcher = launcher;
}

} // namespace elvane
