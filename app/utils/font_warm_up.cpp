#include "font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>
#include <future>
#include <system_error>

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

// Runs `work` on a worker thread; without one to be had, the toolkit does it in its own
// time, when it first needs it.
template <typename Work> std::future<void> onWorker(Work work)
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace

void startReadingFontConfiguration()
{
#ifdef ELVANE_FONTCONFIG
    if (!configuration().valid())
        configuration() = onWorker([] { FcInit(); });
#endif
}

void waitForFontConfiguration()
{
    waitFor(configuration());
}

void startReadingFontList()
{
#ifdef ELVANE_FONTCONFIG
    if (!fontList().valid())
        fontList() = onWorker([] { QFontDatabase::families(); });
#endif
}

void waitForFontList()
{
    waitFor(fontList());
}

} // namespace elvane
