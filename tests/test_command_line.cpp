/*
 * Checks what a start of the desktop program does before its window: readCommandLine either ends
 * the run with a text and an exit code or lets it go on, checkDisplay then looks for somewhere to
 * draw, and NimbApi::configure takes the server address from the same arguments. The functions are
 * called directly with made-up arguments and environments, and one test starts the built program
 * to see the stages joined. Exit code 0 goes with help and version, 1 with a missing display and 2
 * with a mistake in the arguments.
 */
#include "command_line.h"
#include "link/nimb_api.h"

#include <QProcess>
#include <QTest>

using namespace elvane;

// QtTest fills the table from the _data slot first, then runs the slot of the same name once per
// row. The names in QFETCH must match the column names, and the values of a row must follow the
// order of its columns.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so a server set in the developer's own shell cannot change
    // the addresses expected below.
    void initTestCase() { qunsetenv("ELVANE_FAMILY_SERVER"); }

    void endsBeforeTheApp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("output"); // pieces standard output must hold
        QTest::addColumn<QStringList>("error"); // pieces standard error must hold

        const QStringList help { "Usage:", "--family-server <url>", "--version", "ELVANE_PREFERENCES",
            "ELVANE_PROFILE_FILE", "ELVANE_CONTENT_DIR" };
        // The version is spelled out here, so this row fails until it is updated along with the
        // app's version or build number. The newline is part of the piece: the line must be ended.
        const QStringList version { "TALVEN Elvane 1.0.0+1 (build 491485)\n" };
        QTest::newRow("help") << QStringList { "--help" } << 0 << help << QStringList();
        QTest::newRow("short help") << QStringList { "-h" } << 0 << help << QStringList();
        // A valid option beside --help does not turn the help into a start.
        QTest::newRow("help beside a server")
            << QStringList { "--family-server=https://a.example", "--help" } << 0 << help << QStringList();
        QTest::newRow("version") << QStringList { "--version" } << 0 << version << QStringList();
        // The toolkit's own options are left to it, values and all.
        QTest::newRow("version beside toolkit options")
            << QStringList { "-platform", "offscreen", "--reverse", "-qmljsdebugger=port:1234", "--version" }
            << 0 << version << QStringList();
        QTest::newRow("short version") << QStringList { "-v" } << 0 << version << QStringList();

        // Gives the two pieces a mistake must leave on standard error: the complaint after the
        // program's name, and the hint. For "-x" these are "elvane_desk: Unknown option 'x'." and
        // "Try 'elvane_desk --help'".
        const auto mistake = [](const QString& what) {
            return QStringList { "elvane_desk: " + what, "Try 'elvane_desk --help'" };
        };
        QTest::newRow("unknown option") << QStringList { "--frobnicate" } << 2 << QStringList()
                                        << mistake("Unknown option 'frobnicate'.");
        QTest::newRow("unknown short option")
            << QStringList { "-x" } << 2 << QStringList() << mistake("Unknown option 'x'.");
        QTest::newRow("a mistake wins over help") << QStringList { "--help", "--frobnicate" } << 2
                                                  << QStringList() << mistake("Unknown option 'frobnicate'.");
        QTest::newRow("server without its address") << QStringList { "--family-server" } << 2 << QStringList()
                                                    << mistake("Missing value after '--family-server'.");
        QTest::newRow("a stray argument") << QStringList { "reading.json" } << 2 << QStringList()
                                          << mistake("Unexpected argument 'reading.json'.");
        // The Windows way of asking for help means nothing here.
        QTest::newRow("slash option")
            << QStringList { "/?" } << 2 << QStringList() << mistake("Unexpected argument '/?'.");
    }

    void endsBeforeTheApp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, output);
        QFETCH(QStringList, error);

        // The full path stands where argv[0] does. The hint is only matched when the folder is
        // dropped, because its quote comes right before the bare name.
        const auto outcome = readCommandLine(QStringList { "/usr/bin/elvane_desk" } + arguments);
        QVERIFY(!outcome.run);
        QCOMPARE(outcome.exitCode, exitCode);
        // An empty list of pieces would let the loop pass whatever was printed, so this is what
        // catches text on the wrong stream.
        QCOMPARE(outcome.output.isEmpty(), output.isEmpty());
        for (const auto& piece : output)
            QVERIFY2(outcome.output.contains(piece), qPrintable(outcome.output));
        QCOMPARE(outcome.error.isEmpty(), error.isEmpty());
        for (const auto& piece : error)
            QVERIFY2(outcome.error.contains(piece), qPrintable(outcome.error));
    }

    void aStartWithoutADisplaySaysSo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment"); // NAME=value
        QTest::addColumn<bool>("runs");

        QTest::newRow("nothing") << QStringList() << QStringList() << false;
        QTest::newRow("X11") << QStringList() << QStringList { "DISPLAY=:0" } << true;
        QTest::newRow("Wayland") << QStringList() << QStringList { "WAYLAND_DISPLAY=wayland-0" } << true;
        // A variable that is set but empty counts as no display.
        QTest::newRow("empty DISPLAY") << QStringList() << QStringList { "DISPLAY=" } << false;
        QTest::newRow("offscreen") << QStringList() << QStringList { "QT_QPA_PLATFORM=offscreen" } << true;
        // Only the name before the colon chooses the platform; the rest are its options.
        QTest::newRow("vnc with options")
            << QStringList() << QStringList { "QT_QPA_PLATFORM=vnc:size=800x600" } << true;
        QTest::newRow("xcb needs X11") << QStringList() << QStringList { "QT_QPA_PLATFORM=xcb" } << false;
        // The platforms are alternatives separated by semicolons. Both of these need a display and
        // neither variable is set, so the start is refused; in the next row offscreen needs none,
        // and one such entry is enough.
        QTest::newRow("Wayland, then X11")
            << QStringList() << QStringList { "QT_QPA_PLATFORM=wayland-egl;xcb" } << false;
        QTest::newRow("Wayland, then offscreen")
            << QStringList() << QStringList { "QT_QPA_PLATFORM=wayland;offscreen" } << true;
        QTest::newRow("-platform minimal") << QStringList { "-platform", "minimal" } << QStringList() << true;
        // The argument overrides the variable: xcb is asked for and has no X11, although offscreen
        // alone would run. The spelling with two dashes counts too.
        QTest::newRow("-platform wins")
            << QStringList { "--platform", "xcb" } << QStringList { "QT_QPA_PLATFORM=offscreen" } << false;
    }

    void aStartWithoutADisplaySaysSo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(bool, runs);
        // Starts empty, so the display of the machine running the tests is not seen.
        QProcessEnvironment values;
        // Splits at the first equals sign only: "QT_QPA_PLATFORM=vnc:size=800x600" keeps
        // "vnc:size=800x600" as its value.
        for (const QString& pair : environment)
            values.insert(pair.section('=', 0, 0), pair.section('=', 1));
        const auto outcome = checkDisplay(QStringList { "/usr/bin/elvane_desk" } + arguments, values);
        QCOMPARE(outcome.run, runs);
        QCOMPARE(outcome.output, QString());
        if (runs) {
            QCOMPARE(outcome.error, QString());
            return;
        }
        QCOMPARE(outcome.exitCode, 1);
        // One newline, together with the ending checked next, means the message is exactly one
        // line.
        QCOMPARE(outcome.error.count('\n'), 1);
        QVERIFY2(outcome.error.startsWith("elvane_desk: no display") && outcome.error.endsWith(".\n"),
            qPrintable(outcome.error));
    }

    // The program itself, with nothing in its environment: no display, no toolkit platform.
    void theProgramAnswersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("error");

        QTest::newRow("help") << QStringList { "--help" } << 0 << QByteArray("Usage: elvane_desk [options]")
                              << QByteArray();
        QTest::newRow("version") << QStringList { "--version" } << 0 << QByteArray("TALVEN Elvane ")
                                 << QByteArray();
        QTest::newRow("a mistake") << QStringList { "--frobnicate" } << 2 << QByteArray()
                                   << QByteArray("Unknown option 'frobnicate'.");
        // No arguments pass the first stage, so this row ends at the display check.
        QTest::newRow("a start") << QStringList() << 1 << QByteArray() << QByteArray("no display");
    }

    void theProgramAnswersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, error);
        QProcess desk;
        // An empty environment set on the process replaces the inherited one, which would
        // otherwise bring in the tester's display.
        desk.setProcessEnvironment(QProcessEnvironment());
        desk.start(QStringLiteral(ELVANE_DESK), arguments);
        // Also fails when the program could not be started at all.
        QVERIFY(desk.waitForFinished(60000));
        const QByteArray said = desk.readAllStandardOutput();
        const QByteArray complained = desk.readAllStandardError();
        QCOMPARE(desk.exitStatus(), QProcess::NormalExit); // an abort is a crash
        QCOMPARE(desk.exitCode(), exitCode);
        QCOMPARE(said.isEmpty(), output.isEmpty());
        QVERIFY2(said.contains(output), said.constData());
        QCOMPARE(complained.isEmpty(), error.isEmpty());
        QVERIFY2(complained.contains(error), complained.constData());
        // A missing display takes one line, a mistake two: the complaint and the hint.
        if (!error.isEmpty())
            QCOMPARE(complained.count('\n'), exitCode == 1 ? 1 : 2);
    }

    // The program hands the same arguments to the app, which takes the server from them.
    void runsAndLeavesTheServerToTheApp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("baseUrl");

        QTest::newRow("nothing") << QStringList() << NimbApi::defaultBaseUrl();
        QTest::newRow("server, then its address")
            << QStringList { "--family-server", "http://127.0.0.1:8765" } << "http://127.0.0.1:8765";
        QTest::newRow("server=address")
            << QStringList { "--family-server=https://family.example" } << "https://family.example";
        QTest::newRow("an address the app refuses")
            << QStringList { "--family-server", "http://family.example" } << NimbApi::defaultBaseUrl();
    }

    void runsAndLeavesTheServerToTheApp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, baseUrl);

        const QStringList all = QStringList { "elvane_desk" } + arguments;
        const auto outcome = readCommandLine(all);
        QVERIFY(outcome.run);
        QCOMPARE(outcome.exitCode, 0);
        QCOMPARE(outcome.output, QString());
        QCOMPARE(outcome.error, QString());

        // A new object for each row, so no address is left from the row before.
        NimbApi api;
        api.configure(all);
        QCOMPARE(api.baseUrl(), baseUrl);
    }
};

// Runs without a GUI application, so the tests need no display themselves.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
