/*
 * Hands addresses to the desktop's default programs and, when none takes one, shows a translated
 * message naming the file or address.
 */
#include "url_launcher.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "utils/messages.h"

#include <QDesktopServices>
#include <QDir>

namespace elvane {

bool DesktopUrlLauncher::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QString cannotOpenText(const QUrl& url)
{
    // The text is shown on screen, so an address loses its password; a local file becomes a path
    // with the system's own separators.
    const QString place = url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                                            : url.toDisplayString(QUrl::RemovePassword);
    return fill(t(QStringLiteral("No program on this device could open {place}")), { { "place", place } });
}

bool openOrTell(UrlLauncher& launcher, Messages& messages, const QUrl& url)
{
    if (launcher.open(url))
        return true;
    messages.show(cannotOpenText(url), {}, {}, std::chrono::milliseconds(6000)); // long enough to read a path
    return false;
}

UrlLauncher& urlLauncher()
{
    return ElvaneApp::current().launcher();
}

} // namespace elvane
