/*
 * Checks the two ways readCommandLine() can end: it stops the program with an exit code and text
 * on one stream, or it lets the app run and stays silent. One table of arguments covers each way.
 * In the second, the same list then goes to NimbApi::configure(), because the command line only
 * accepts the server option while the API object decides which address to use. The environment is
 * cleared once before both tables.
 */
#include "command_line.h"
#include "link/nimb_api.h"

#include <QTest>

using namespace elvane;

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    // A server set in the environment of whoever runs the tests must not influence the addresses
    // expected below.
    void initTestCase() { qunsetenv("ELVANE_FAMILY_SERVER"); }

    void endsBeforeTheApp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("output"); // pieces standard output must hold
        QTest::addColumn<QStringList>("error"); // pieces standard error must hold

        // These are fragments to be found in the text, not the whole of it, so the help may be
        // reworded around them.
        const QStringList help { "Usage:", "--family-server <url>", "--version", "ELVANE_PREFERENCES" };
        const QStringList version { "TALVEN Elvane 1.0.0+1 (build 491485)\n" };
        QTest::newRow("help") << QStringList { "--help" } << 0 << help << QStringList();
        QTest::newRow("short help") << QStringList { "-h" } << 0 << help << QStringList();
        QTest::newRow("help beside a server")
            << QStringList { "--family-server=https://a.example", "--help" } << 0 << help << QStringList();
        QTest::newRow("version") << QStringList { "--version" } << 0 << version << QStringList();
        QTest::newRow("short version") << QStringList { "-v" } << 0 << version << QStringList();

        // Builds the two fragments a usage error must show: the message after the program's name,
        // and the hint to ask for help.
        const auto mistake = [](const QString& what) {
            return QStringList { "elvane_desk: " + what, "Try 'elvane_desk --help'" };
        };
        QTest::newRow("unknown option") << QStringList { "--frobnicate" } << 2 << QStringList()
                                        << mistake("Unknown option 'frobnicate'.");
        QTest::newRow("unknown short option")
            << QStringList { "-x" } << 2 << QStringList() << mistake("Unknown option 'x'.");
        // The valid --help comes first and still loses: the exit code is 2 and standard output
        // stays empty.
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

        // The first entry stands for the program itself, as in argv, so the arguments under test
        // start at the second.
        const auto outcome = readCommandLine(QStringList { "/usr/bin/elvane_desk" } + arguments);
        QVERIFY(!outcome.run);
        QCOMPARE(outcome.exitCode, exitCode);
        // An empty list of pieces demands an empty stream. The loop alone would pass such a row
        // whatever was printed, for instance an error text beside the help.
        QCOMPARE(outcome.output.isEmpty(), output.isEmpty());
        for (const auto& piece : output)
            QVERIFY2(outcome.output.contains(piece), qPrintable(outcome.output));
        QCOMPARE(outcome.error.isEmpty(), error.isEmpty());
        for (const auto& piece : error)
            QVERIFY2(outcome.error.contains(piece), qPrintable(outcome.error));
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

        // Each row gets a new object, so an address set by an earlier row cannot pass for this
        // one's.
        NimbApi api;
        api.configure(all);
        QCOMPARE(api.baseUrl(), baseUrl);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
