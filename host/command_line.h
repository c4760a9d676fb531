#pragma once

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

// Reads `arguments` as QCoreApplication::arguments() gives them (the program first). The
// family server option is only recognised here: the app reads its value from the same list.
CommandLineOutcome readCommandLine(const QStringList& arguments);

// Writes the outcome's texts to standard output and standard error.
void printCommandLineOutcome(const CommandLineOutcome& outcome);

} // namespace elvane
