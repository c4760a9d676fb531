/*
 * Passes addresses to the desktop through Qt.
 */
#include "url_launcher.h"

#include "elvane_app.h"

#include <QDesktopServices>

namespace elvane {

bool DesktopUrlLauncher::open(const QUrl& url)
{
    // True does not prove that the address actually loaded.
    return QDesktopServices::openUrl(url);
}

UrlLauncher& urlLauncher()
{
    return ElvaneApp::current().launcher();
}

} // namespace elvane
