/*
 * Settles, before any application object exists, whether the program should run or print a text
 * and end. One filter takes the toolkit's own options out of the arguments, and both public checks
 * go through it: the command line reader parses what remains, and the display check uses it to
 * learn the platform named there. Each check returns an outcome whose default value means "run",
 * and the caller prints the first one that says otherwise. Because the caller looks at the command
 * line's outcome first, --help still works where there is no display.
 */
#include "command_line.h"

#include "link/nimb_api.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace elvane {

namespace {

// An empty list, or a first argument with no file name in it, gives the fixed name, so messages
// never start with a blank.
QString programName(const QStringList& arguments)
{
    const QString program = QFileInfo(arguments.value(0)).fileName();
    return program.isEmpty() ? QStringLiteral("elvane_desk") : program;
}

// The toolkit's own options as QGuiApplication takes them out of the arguments, with one or
// two dashes; the first group takes the next argument as its value.
bool isToolkitOption(const QString& argument, bool* takesValue)
{
    static const QStringList withValue { "platform", "platformpluginpath", "platformtheme", "plugin",
        "qwindowgeometry", "qwindowtitle", "qwindowicon", "session", "display", "name", "geometry", "title",
        "icon", "style", "stylesheet", "qdevicepixelratio" };
    static const QStringList flags { "reverse", "nograb", "dograb", "widgetcount", "testability" };
    // Returns with `takesValue` untouched, so the caller has to set it to false beforehand.
    if (!argument.startsWith(QLatin1Char('-')))
        return false;
    QStringView name = QStringView(argument).mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    // This option carries its value after the equals sign, so the argument that follows is not its
    // value and must stay in the list.
    if (name.startsWith(QLatin1String("qmljsdebugger="))) {
        *takesValue = false;
        return true;
    }
    *takesValue = withValue.contains(name);
    return *takesValue || flags.contains(name);
}

// The arguments without the toolkit's options, and the platform the toolkit is told to use.
QStringList withoutToolkitOptions(const QStringList& arguments, QString* platform = nullptr)
{
    QStringList ours;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool takesValue = false;
        // The program's own name at index 0 is kept whatever it looks like, since the parser skips
        // the first entry.
        if (i == 0 || !isToolkitOption(arguments[i], &takesValue)) {
            ours.append(arguments[i]);
            continue;
        }
        // The value goes with its option even when it starts with a dash: in "-title --help" both
        // are dropped and no help is shown. An option at the very end without a value is dropped
        // alone.
        if (takesValue && i + 1 < arguments.size()) {
            ++i;
            // Matches one or two dashes but not -platformtheme. When the option is repeated, the
            // last value stays.
            if (platform && arguments[i - 1].endsWith(QLatin1String("-platform")))
                *platform = arguments[i];
        }
    }
    return ours;
}

CommandLineOutcome usageError(const QStringList& arguments, const QString& message)
{
    // Both texts go into one `arg` call, so a "%1" inside an echoed argument is not replaced in
    // turn.
    return {
        false, kUsageError, {},
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(programName(arguments), message)
    };
}

} // namespace

QString versionText()
{
    return QStringLiteral("TALVEN Elvane %1 (build %2)")
        .arg(QStringLiteral(ELVANE_VERSION))
        .arg(kElvaneBuild);
}

CommandLineOutcome readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "TALVEN Elvane: Tarot and Ramal / Prashna readings, kept on this device.\n"
        "\n"
        "Environment:\n"
        "  ELVANE_FAMILY_SERVER  the family server address, when --family-server is not given\n"
        "  ELVANE_PREFERENCES    the preferences file to use instead of the user's own\n"
        "  ELVANE_PROFILE_FILE   the profile shared by the family's apps, instead of the user's own\n"
        "  ELVANE_CONTENT_DIR    the folder for the family's downloaded content, instead of the "
        "user's own"));
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Show the version and build number and exit."));
    const QCommandLineOption familyServer(QStringLiteral("family-server"),
        QStringLiteral("Talk to the family server at <url> instead of the built-in one: an https "
                       "address, or http on this computer (127.0.0.1, ::1, localhost). Any other "
                       "address is ignored."),
        QStringLiteral("url"));
    parser.addOptions({ help, version, familyServer });

    // A mistake wins over --help and --version, so that a script learns of it from the code.
    if (!parser.parse(withoutToolkitOptions(arguments)))
        return usageError(arguments, parser.errorText());
    // The program takes options only, so one stray word ends the start with the usage code.
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return usageError(arguments, QStringLiteral("Unexpected argument '%1'.").arg(extra.first()));
    if (parser.isSet(help))
        // Read before the application object exists, the parser knows no program name.
        return { false, 0,
            parser.helpText().replace(QStringLiteral("<executable_name>"), programName(arguments)), {} };
    if (parser.isSet(version))
        return { false, 0, versionText() + QLatin1Char('\n'), {} };
    return {};
}

CommandLineOutcome checkDisplay(const QStringList& arguments, const QProcessEnvironment& environment)
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    if (!environment.value(QStringLiteral("DISPLAY")).isEmpty()
        || !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return {};
    QString platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // Called only for the platform: one given on the command line overwrites the environment's,
    // otherwise `platform` keeps its value.
    withoutToolkitOptions(arguments, &platform);
    // A list of platforms to try in turn ("wayland;xcb"), each with options after a colon.
    for (const QString& entry : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        // One entry that needs no display is enough: "xcb;offscreen" runs, while "wayland;xcb" or
        // an empty list falls through to the error.
        if (!name.isEmpty() && name != QLatin1String("xcb") && !name.startsWith(QLatin1String("wayland")))
            return {};
    }
    return { false, kNoDisplay, {},
        QStringLiteral("%1: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
                       "set).\n")
            .arg(programName(arguments)) };
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return {};
#endif
}

void printCommandLineOutcome(const CommandLineOutcome& outcome)
{
    // `fputs` writes the text as it is, so a percent sign in an echoed argument does no harm; an
    // empty text writes nothing.
    std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace elvane
