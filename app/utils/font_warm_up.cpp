#include "font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>
#include <future>

#if defined(Q_OS_LINUX)
#include <fontconfig/fontconfig.h>
#define ELVANE_FONTCONFIG 1
#endif

namespace elvane {

namespace {

    std::future<void>& configuration()
    {
        static std::future<void> pending;
        return pending;
    }

    std::future<void>& fontList()
    {
        static std::future<void> pending;
        return pending;
    }

    void waitFor(std::future<void>& pending)
    {
        if (pending.valid())
            pending.get();
    }

} // namespace

void startReadingFontConfiguration()
{
#ifdef ELVANE_FONTCONFIG
    if (!configuration().valid())
        configuration() = std::async(std::launch::async, [] { FcInit(); });
#endif
}

void waitForFontConfiguration() { waitFor(configuration()); }

void startReadingFontList()
{
#ifdef ELVANE_FONTCONFIG
    waitForFontConfiguration(); // fontconfig would otherwise read it a second time
    if (!fontList().valid())
        fontList() = std::async(std::launch::async, [] { QFontDatabase::families(); });
#endif
}

void waitForFontList() { waitFor(fontList()); }

} // namespace elvane
