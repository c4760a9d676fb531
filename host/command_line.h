#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace elvane {

// What the command line asks of the program before the app starts: run it, or print a text
// (help, version, a usage mistake) and end with a code.
struct CommandLineOutcome {
    bool run = true;
    int exitCode = 0;
    QString output; // for standard output
    QString error; // for standard error
};

// Exit code for a command line the program does not understand.
inline constexpr int kUsageError = 2;

// "TALVEN Elvane", the version users and packages see, and the build number.
QString versionText();

// Exit code for a start that has no display to open its window on.
inline constexpr int kNoDisplay = 1;

// Reads `arguments` as the program was given them (the program first), before the toolkit has
// taken its own options out: those (-platform NAME, -reverse...) are left to the toolkit. The
// family server option is only recognised here: the app reads its value from the same list.
CommandLineOutcome readCommandLine(const QStringList& arguments);

// A start that would open its window nowhere: on Linux, no X11 or Wayland display in
// `environment` and no platform named (-platform, QT_QPA_PLATFORM) that draws without one.
// The toolkit would abort; this ends with a line that says why.
CommandLineOutcome checkDisplay(const QStringList& arguments, const QProcessEnvironment& environment);

// Writes the outcome's texts to standard output and standard error.
void printCommandLineOutcome(const CommandLineOutcome& outcome);

} // namespace elvane
