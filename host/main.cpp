// elvane_desk: owns the top-level window, starts the app inside it and runs the event loop.

#include "main.h"
#include "command_line.h"
#include "elvane_app.h"
#include "first_frame_probe.h"
#include "utils/font_warm_up.h"
#include "utils/single_instance.h"

#include <QGuiApplication>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

namespace {

// A second start on the same preferences asks for this window instead of opening its own.
void bringForwardOnRequest(elvane::ElvaneApp& app, QQuickView& window)
{
    // For the tests: how the app holds its preferences, once others can ask it to come forward.
    const bool probe = !qEnvironmentVariableIsEmpty("ELVANE_ACTIVATION_PROBE");
    if (probe && app.instance()) {
        static const char* const claims[] = { "held", "without_lock", "unanswered" };
        std::printf("claim: %s\n", claims[app.instance()->how()]);
        std::fflush(stdout);
    }
    QObject::connect(&app, &elvane::ElvaneApp::activationRequested, &window, [&window, probe] {
        window.showNormal();
        window.raise();
        window.requestActivate();
        if (probe) {
            std::printf("activation_requested\n");
            std::fflush(stdout);
        }
    });
}

} // namespace

int main(int argc, char* argv[])
{
    // Answered before the toolkit opens its platform: --help needs no display, and a start
    // without one would abort inside it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    for (const auto& command : { elvane::readCommandLine(arguments),
             elvane::checkDisplay(arguments, QProcessEnvironment::systemEnvironment()) }) {
        if (!command.run) {
            elvane::printCommandLineOutcome(command);
            return command.exitCode;
        }
    }

    elvane::startReadingFontConfiguration(); // beside the application object's creation
    QGuiApplication application(argc, argv);
    // Lets the desktop match the window with its desktop entry (name and icon).
    QGuiApplication::setDesktopFileName(QStringLiteral(ELVANE_APP_ID));
    elvane::prepareToolkit();

    QQuickView window;
    window.setTitle(QStringLiteral("TALVEN Elvane"));
    window.setGeometry(10, 10, 1280, 720); // logical pixels; the platform applies the scale
    elvane::watchFirstFrame(window);

    int startupCode = 0;
    QCoro::connect(elvane::appMain(window, application.arguments()), &window, [&](int code) {
        if (window.source().isEmpty()) {
            // Another window runs on these preferences and came forward instead.
            QMetaObject::invokeMethod(
                &application, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
            return;
        }
        startupCode = code;
        if (elvane::ElvaneApp::exists())
            bringForwardOnRequest(elvane::ElvaneApp::current(), window);
        // Shown once the app's first scene is complete, so no empty window ever flashes up.
        // A failed start shows its message in the same window and ends when it is closed.
        window.show();
    });

    const int code = application.exec();
    return startupCode != 0 ? startupCode : code;
}
