#include "nimb_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace elvane {

#ifndef Q_OS_WIN

namespace {

// Every system but Windows: the family's builds are Windows programs, and the app itself is
// updated by the system's package manager.
class OtherNimbPlatform final : public NimbPlatform {
public:
    bool installsWindowsBuilds() const override { return false; }
    QString tempFolder() const override { return QDir::tempPath(); }
    QString executablePath() const override
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    }
    qint64 processId() const override { return QCoreApplication::applicationPid(); }
    bool startPowerShell(const QStringList&) override { return false; }
    void endProcess(int) override { } // never asked: nothing is installed here
};

} // namespace

std::unique_ptr<NimbPlatform> desktopNimbPlatform()
{
    return std::make_unique<OtherNimbPlatform>();
}

#endif

} // namespace elvane
