// The update installation's platform on Windows (built only there).

#include "nimb_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <windows.h>

namespace elvane {

namespace {

// Windows PowerShell from the system folder by its full path, never found through the search
// path or the current folder, where another "powershell.exe" could be waiting.
QString powerShellPath()
{
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(system, int(length)))
        + QStringLiteral("/WindowsPowerShell/v1.0/powershell.exe");
}

class WindowsNimbPlatform final : public NimbPlatform {
public:
    bool installsWindowsBuilds() const override { return true; }
    QString tempFolder() const override { return QDir::tempPath(); } // GetTempPath: the user's own
    QString executablePath() const override
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    }
    qint64 processId() const override { return qint64(GetCurrentProcessId()); }
    bool startPowerShell(const QStringList& arguments) override
    {
        const QString program = powerShellPath();
        if (program.isEmpty() || !QFileInfo::exists(program))
            return false;
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        process.setWorkingDirectory(QDir::tempPath());
        return process.startDetached();
    }
    void endProcess(int code) override
    {
        // The runner's message loop is not Qt's, so the process ends here, its saves finished.
        ExitProcess(UINT(code));
    }
};

} // namespace

std::unique_ptr<NimbPlatform> desktopNimbPlatform()
{
    return std::make_unique<WindowsNimbPlatform>();
}

} // namespace elvane
