#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace elvane {

// What installing an update needs from the operating system. On Windows it does the real thing;
// on other systems the app's updates come from the system's package manager, so it takes no
// Windows builds at all.
class NimbPlatform {
public:
    virtual ~NimbPlatform() = default;

    // Whether this system takes the family's Windows builds: offers, downloads, installation.
    virtual bool installsWindowsBuilds() const = 0;
    // The per-user temporary folder.
    virtual QString tempFolder() const = 0;
    // The running program's file, with every link resolved.
    virtual QString executablePath() const = 0;
    virtual qint64 processId() const = 0;
    // Starts Windows PowerShell with these arguments as a detached process: not waited for, and
    // outliving the app. False when it could not be started.
    virtual bool startPowerShell(const QStringList& arguments) = 0;
    // Ends the process at once with this exit code; returns only from a test's fake.
    virtual void endProcess(int code) = 0;
};

// The platform the app runs on.
std::unique_ptr<NimbPlatform> desktopNimbPlatform();

} // namespace elvane
