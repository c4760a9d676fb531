// elvane_desk: owns the top-level window, starts the app inside it and runs the event loop.

#include "main.h"
#include "command_line.h"
#include "first_frame_probe.h"
#include "utils/font_warm_up.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

int main(int argc, char* argv[])
{
    elvane::startReadingFontConfiguration(); // beside the application object's creation
    QGuiApplication application(argc, argv);
    if (const auto command = elvane::readCommandLine(application.arguments()); !command.run) {
        elvane::printCommandLineOutcome(command);
        return command.exitCode;
    }
    // Lets the desktop match the window with its desktop entry (name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral(ELVANE_APP_ID));
    elvane::prepareToolkit();

    QQuickView window;
    window.setTitle(QStringLiteral("TALVEN Elvane"));
    window.setGeometry(10, 10, 1280, 720); // logical pixels; the platform applies the scale
    elvane::watchFirstFrame(window);

    int startupCode = 0;
    QCoro::connect(elvane::appMain(window, application.arguments()), &window, [&](int code) {
        startupCode = code;
        // Shown once the app's first scene is complete, so no empty window ever flashes up.
        // A failed start shows its message in the same window and ends when it is closed.
        window.show();
    });

    const int code = application.exec();
    return startupCode != 0 ? startupCode : code;
}
