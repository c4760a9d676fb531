#pragma once

// Start-up measurement used by the benchmark script: with ELVANE_FIRST_FRAME_PROBE set, the
// program prints the wall-clock time of its first drawn frame and its peak resident memory,
// then quits. Without it nothing happens.

#include <QDateTime>
#include <QGuiApplication>
#include <QQuickWindow>
#include <cstdio>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace elvane {

inline void watchFirstFrame(QQuickWindow& window)
{
    if (qEnvironmentVariableIsEmpty("ELVANE_FIRST_FRAME_PROBE"))
        return;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [] {
            static bool done = false;
            if (done)
                return;
            done = true;
            long peakKb = 0;
#ifdef Q_OS_UNIX
            struct rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            peakKb = usage.ru_maxrss;
#endif
            std::printf("first_frame_epoch_ms: %lld\npeak_rss_kb: %ld\n",
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), peakKb);
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

} // namespace elvane
