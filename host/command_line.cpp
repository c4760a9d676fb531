/*
 * Turns the argument list into an outcome that says whether to run, what to print and which code
 * to end with. Nothing here ends the program: the caller prints the outcome and acts on it.
 */
#include "command_line.h"

#include "link/nimb_api.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <cstdio>

namespace elvane {

namespace {

// Names the program by its file name, so "/usr/bin/elvane_desk" shows as "elvane_desk", and an
// empty list falls back to that name too.
CommandLineOutcome usageError(const QStringList& arguments, const QString& message)
{
    QString program = QFileInfo(arguments.value(0)).fileName();
    if (program.isEmpty())
        program = QStringLiteral("elvane_desk");
    // One arg() call fills both places in a single pass, so a "%1" inside the user's argument is
    // not replaced.
    return { false, kUsageError, {},
        QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, message) };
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
        "  ELVANE_PREFERENCES    the preferences file to use instead of the user's own"));
    // Plain options that only get recorded: parse(), unlike process(), neither prints nor exits.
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
    if (!parser.parse(arguments))
        return usageError(arguments, parser.errorText());
    if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty())
        return usageError(arguments, QStringLiteral("Unexpected argument '%1'.").arg(extra.first()));
    // With both options given, help wins over the version.
    if (parser.isSet(help))
        return { false, 0, parser.helpText(), {} };
    if (parser.isSet(version))
        return { false, 0, versionText() + QLatin1Char('\n'), {} };
    // The default outcome means run, with code 0 and no texts.
    return {};
}

// Converts to the local encoding and flushes both streams, so the text is out before the program
// ends.
void printCommandLineOutcome(const CommandLineOutcome& outcome)
{
    std::fputs(outcome.output.toLocal8Bit().constData(), stdout);
    std::fputs(outcome.error.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace elvane
