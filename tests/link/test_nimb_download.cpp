// Bringing an offered build onto the computer and in place: the download into the update folder
// and its checks, the ready record at start, the apply script and the exit hook. Run on Linux with
// the Windows platform faked, against a local family server that serves the archives.

#include "nimb_update_case.h"

#include "link/nimb_family.h"
#include "link/nimb_update.h"
#include "link/nimb_update_install.h"
#include "utils/messages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "test_app.h"

using namespace elvane;
using namespace elvane::testing;
using namespace std::chrono_literals;

namespace {

// These paths exist only as text: the script tests compare what nimbApplyScript returns and open
// none of them. The installation path has a space in it, which the single quotes around it in the
// script must carry.
const QString kInstall = QStringLiteral("C:\\Program Files\\TALVEN Elvane");
const QString kExe = kInstall + QStringLiteral("\\elvane_desk.exe");
const QString kWork = QStringLiteral("C:\\Users\\asha\\AppData\\Local\\Temp\\nimb_updates\\unpacked_elvane");
const QString kZip = QStringLiteral("C:\\Users\\asha\\AppData\\Local\\Temp\\nimb_updates\\elvane-491486.zip");

const QString kKeep = QStringLiteral("C:\\Users\\asha\\AppData\\Local\\Temp\\nimb_updates\\kept_elvane");
// The 64 hex digits give 32 bytes, the length of a SHA-256 digest. The script holds it as hex
// text, because Get-FileHash reports its result that way; PowerShell's -ne ignores case, so the
// lower case of toHex() does no harm.
const QByteArray kSha
    = QByteArray::fromHex("5d41402abc4b2a76b9719d911017c592aaaabbbbccccddddeeeeffff00001111");

// The lines every script has, for the paths above, the digest and process 4242; the restart
// line comes after them.
QStringList fixedLines()
{
    // The list is compared character for character, indentation included. Where two literals
    // follow each other without a comma, the compiler joins them into one script line, so a comma
    // added there would make two lines of it. The first entry alone depends on the paths and the
    // digest; the later ones go by variable names and the process number. Robocopy reports success
    // with exit codes below 8, which is why the checks are -ge 8 and not "not zero".
    return {
        QStringLiteral("$zip = '") + kZip + QStringLiteral("'; $work = '") + kWork
            + QStringLiteral("'; $dest = '") + kInstall + QStringLiteral("'; $exe = '") + kExe
            + QStringLiteral("'; $keep = '") + kKeep + QStringLiteral("'; $sha = '")
            + QString::fromLatin1(kSha.toHex()) + QStringLiteral("'"),
        "Wait-Process -Id 4242 -Timeout 120 -ErrorAction SilentlyContinue",
        "$ended = -not (Get-Process -Id 4242 -ErrorAction SilentlyContinue)",
        "Start-Sleep -Milliseconds 700",
        "$lock = $null; $copying = $false",
        "try {",
        "  if (-not $ended) { throw \"the app did not end\" }",
        "  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }",
        "  $lock = [System.IO.File]::Open($zip, 'Open', 'Read', 'Read')",
        "  if ((Get-FileHash -InputStream $lock -Algorithm SHA256).Hash -ne $sha) { throw \"archive changed "
        "after its check\" }",
        "  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop",
        "  $lock.Dispose(); $lock = $null",
        "  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1",
        "  if (-not $src) { throw \"empty update\" }",
        "  robocopy $dest $keep /MIR /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null",
        "  if ($LASTEXITCODE -ge 8) { throw \"no copy of the installation (robocopy $LASTEXITCODE)\" }",
        "  $copying = $true",
        "  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null",
        "  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }",
        "  $copying = $false",
        "  Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip -Force; Remove-Item "
        "-LiteralPath $keep -Recurse -Force",
        "} catch {",
        "  $failure = $_",
        "  if ($lock) { $lock.Dispose() }",
        "  Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" \" + $failure)",
        "  if ($copying) { robocopy $keep $dest /MIR /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null; if "
        "($LASTEXITCODE -ge 8) { Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" "
        "rollback failed (robocopy $LASTEXITCODE)\") } }",
        "}",
    };
}

// Where `line` starts in the script's lines; -1 when it is not one of them.
int lineOf(const QStringList& lines, const QString& start)
{
    // Indentation is ignored, but the text must stand at the start of a line. So "$copying =
    // $false" is not found in "$lock = $null; $copying = $false", where it comes second, but
    // further down, where the copy has ended. The first match wins, so a caller must pass enough
    // of the line to tell it from similar ones.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trimmed().startsWith(start))
            return i;
    return -1;
}

// PowerShell takes the four typographic marks U+2018 to U+201B for the plain apostrophe, so a path
// holding one of them could end a string just as an apostrophe does.
bool isPowerShellQuote(QChar c)
{
    return c == QLatin1Char('\'') || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B);
}

// Reads a single-quoted string the way PowerShell's tokenizer does, from `at` (the opening
// quote): any of its quote characters ends the string unless another follows, and then the
// second one is taken literally. Moves `at` past the closing quote; nothing when unterminated.
std::optional<QString> readSingleQuoted(const QString& text, qsizetype& at)
{
    // Without an opening quote at this place nothing is read and `at` stays where it was.
    if (at >= text.size() || !isPowerShellQuote(text[at]))
        return std::nullopt;
    QString value;
    // The first ++at steps over the opening quote. For 'O''B' the loop takes O at 1, finds quotes
    // at 2 and 3, adds the one at 3, goes on with B at 4 and ends at the lone quote at 5, with O'B
    // as the value and `at` at 6.
    for (++at; at < text.size(); ++at) {
        if (isPowerShellQuote(text[at])) {
            if (at + 1 < text.size() && isPowerShellQuote(text[at + 1])) {
                // The increment here uses up the second quote of the pair; without it the next
                // round would take that quote for the end of the string.
                value += text[++at];
                continue;
            }
            // The caller goes on reading from here, so `at` must be past the closing quote and not
            // on it.
            ++at;
            return value;
        }
        value += text[at];
    }
    return std::nullopt;
}

// A file that is missing or cannot be opened reads as empty, so comparing the result with contents
// that are not empty also proves that the file is there.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Folders are listed along with files, so a leftover folder is noticed too. A folder that does not
// exist gives an empty list, hence a comparison with QStringList() holds whether the update folder
// was never made or was left empty. Sorting makes the order independent of the file system.
QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

} // namespace

// The tests drive the download and install calls through the base class and judge them by their
// traces: the requests the family server counted, the files in the temporary folder, the
// preferences, and the starts and exit codes the faked platform wrote down.
class TestNimbDownload : public NimbUpdateCase {
    Q_OBJECT

public:
    TestNimbDownload()
        : NimbUpdateCase(false)
    {
    }

private:
    // Built from the case's own temporary folder, so the files one test leaves there are not seen
    // by another. It need not exist: tests that put a file in it first call mkpath.
    QString folder() const { return _temp->filePath("nimb_updates"); }
    // Counts the requests for the archive's own path, so other traffic with the family server does
    // not disturb the numbers.
    int archiveRequests() const { return int(_family->server->requestsTo(_build.path).size()); }

    // The offer of the build, with the Windows map changed by `edit`.
    NimbUpdate offer(const std::function<void(Json&)>& edit = {}) const
    {
        // The map describes _build as it is at the time of the call. A test that replaces _build
        // must do so before it asks for the offer, or the offer would describe the former archive.
        Json windows = _build.windows(*_family);
        // An empty std::function must not be called, and the default argument is one.
        if (edit)
            edit(windows);
        // kElvaneBuild stands for the running build, so an offer comes out only when the map names
        // something to update to.
        const auto made = nimbOffer(
            NimbApp::fromJson({ { "id", "elvane" }, { "name", "Elvane" }, { "windows", windows } }),
            kElvaneBuild);
        // This helper returns a value, so the QTest macros, which leave a function with a plain
        // return, cannot be used in it. qFatal ends the whole run instead, before an empty
        // optional is read.
        if (!made)
            qFatal("no offer");
        return *made;
    }

private slots:
    // Qt Test calls init and cleanup around each test function and, for a test with data, around
    // each of its rows, so no row sees the files or preferences of the one before.
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void scriptHasItsLinesAndRestartsOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("restart") << true;
        QTest::newRow("no restart") << false;
    }

    void scriptHasItsLinesAndRestartsOnlyWhenAsked()
    {
        QFETCH(bool, restart);
        QStringList lines = fixedLines();
        if (restart)
            lines << "if ($ended) { Start-Process -FilePath $exe }";
        const QString script = nimbApplyScript(kInstall, kExe, 4242, restart, kWork, kZip, kKeep, kSha);
        // join puts a line end between the lines only; the one added here closes the last line.
        // Comparing the whole text also catches a line too many, which a search for single lines
        // would miss.
        QCOMPARE(script, lines.join("\r\n") + "\r\n");
    }

    // What makes the installation safe is the order of its steps: nothing is touched before the
    // app has ended, the digest is checked while the archive is held and before it is unpacked,
    // the installation is kept before it is overwritten, and only a copy under way is rolled
    // back (a failure before it leaves the installation as it was).
    void scriptStepsComeInTheirSafeOrder()
    {
        // The script ends with a line end, so the split leaves an empty last entry. It matches
        // none of the starts looked for below.
        const QStringList lines
            = nimbApplyScript(kInstall, kExe, 4242, true, kWork, kZip, kKeep, kSha).split("\r\n");
        const int wait = lineOf(lines, "Wait-Process");
        const int ended = lineOf(lines, "$ended =");
        const int stopUnlessEnded = lineOf(lines, "if (-not $ended) { throw");
        const int firstRemove = lineOf(lines, "if (Test-Path -LiteralPath $work)");
        // The last 'Read' is the share mode: while $lock is open, others may read the archive but
        // not write to it. That ties the digest to the bytes that are unpacked, as long as the
        // release comes after the unpacking.
        const int hold = lineOf(lines, "$lock = [System.IO.File]::Open($zip, 'Open', 'Read', 'Read')");
        const int check
            = lineOf(lines, "if ((Get-FileHash -InputStream $lock -Algorithm SHA256).Hash -ne $sha) { throw");
        const int expand = lineOf(lines, "Expand-Archive -LiteralPath $zip");
        const int release = lineOf(lines, "$lock.Dispose(); $lock = $null");
        const int keep = lineOf(lines, "robocopy $dest $keep /MIR");
        // Two lines begin with the same exit code test, so the start goes on into the message to
        // pick the one that belongs to the first robocopy.
        const int keepFailed = lineOf(lines, "if ($LASTEXITCODE -ge 8) { throw \"no copy");
        const int copyStarts = lineOf(lines, "$copying = $true");
        const int copy = lineOf(lines, "robocopy $src.FullName $dest");
        const int copyEnds = lineOf(lines, "$copying = $false");
        // The script removes the work folder in an earlier line too, but there behind Test-Path.
        // This start finds the clearing up at the end, which must come after the copy has
        // succeeded, since it deletes the kept installation.
        const int remove
            = lineOf(lines, "Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip");
        const int caught = lineOf(lines, "} catch {");
        const int rollback = lineOf(lines, "if ($copying) { robocopy $keep $dest /MIR");
        const int restart = lineOf(lines, "if ($ended) { Start-Process -FilePath $exe }");
        const QList<int> order { wait, ended, stopUnlessEnded, firstRemove, hold, check, expand, release,
            keep, keepFailed, copyStarts, copy, copyEnds, remove, caught, rollback, restart };
        // This has to be tested on its own: a missing first step would put -1 at the front of the
        // list, and the list would still count as sorted.
        QVERIFY2(!order.contains(-1), qPrintable(lines.join('\n')));
        QVERIFY2(std::is_sorted(order.cbegin(), order.cend()), qPrintable(lines.join('\n')));
        QCOMPARE(lineOf(lines, "try {"), stopUnlessEnded - 1); // a wait that ran out is logged
        // Sorted order would allow other steps in between. Opening, checking and unpacking must be
        // direct neighbours, and so must the mark and the copy: a failure between those two would
        // otherwise start a rollback for a copy that never began.
        QCOMPARE(check, hold + 1);
        QCOMPARE(expand, check + 1);
        QCOMPARE(copy, copyStarts + 1);
        // The digest is the one given, whole, and nothing else is compared with it.
        QVERIFY(lines[0].endsWith("; $sha = '" + QString::fromLatin1(kSha.toHex()) + "'"));
        // One line sets $sha and one compares with it. A third would mean that the digest is
        // changed or used somewhere the test does not look.
        QCOMPARE(lines.filter("$sha").size(), 2);
    }

    // Whatever a folder is called, the script's first line reads back exactly the four paths and
    // nothing of a name runs as code.
    void quotesHostilePathsAsPlainText_data()
    {
        // The rows cover the characters that end a single-quoted string, and those that mean
        // something to PowerShell elsewhere, such as $, the backtick and the semicolon, but are
        // plain text within single quotes.
        QTest::addColumn<QString>("path");
        QTest::newRow("apostrophe") << "C:\\Users\\O'Brien\\AppData\\Local\\Temp";
        // This path ends in an apostrophe, and $dest is the path with nothing after it. Its string
        // therefore closes with three quotes in a row: a doubled one that belongs to the value and
        // the one that ends it.
        QTest::newRow("two apostrophes") << "C:\\a''b\\'";
        QTest::newRow("left typographic quote") << "C:\\Users\\\u2018Asha\\Temp";
        QTest::newRow("right typographic quote") << "C:\\Users\\Asha\u2019s\\Temp";
        QTest::newRow("low typographic quote") << "C:\\x\u201A; Remove-Item C:\\ -Recurse; \u201B";
        QTest::newRow("reversed typographic quote") << "C:\\\u201B$env:USERPROFILE\u201B";
        QTest::newRow("environment variable") << "C:\\Users\\$env:USERNAME\\Temp";
        QTest::newRow("sub-expression") << "C:\\$(Remove-Item C:\\ -Recurse)";
        QTest::newRow("backtick") << "C:\\Temp\\a`nb`'c";
        QTest::newRow("semicolon") << "C:\\Temp'; Stop-Computer; '";
        QTest::newRow("double quotes") << "C:\\Temp\\\"quoted\"";
        QTest::newRow("mixed quotes") << "C:\\'\u2018\u2019\u201A\u201B'";
    }

    void quotesHostilePathsAsPlainText()
    {
        QFETCH(QString, path);
        // The five paths are all made from the one under test, so its characters turn up in each
        // string of the first line, at the end of a string as well as in the middle.
        const QString script = nimbApplyScript(path, path + "\\elvane_desk.exe", 4242, false, path + "\\w",
            path + "\\z.zip", path + "\\k", kSha);
        const QString first = script.section("\r\n", 0, 0);
        QStringList read;
        qsizetype at = 0;
        for (const QString name :
            { "$zip = ", "; $work = ", "; $dest = ", "; $exe = ", "; $keep = ", "; $sha = " }) {
            // Each name has to stand exactly where the string before it ended. If a quote in a
            // path closed its string early, the rest of that path would be found here in place of
            // the next name.
            QVERIFY2(first.mid(at, name.size()) == name, qPrintable(first));
            at += name.size();
            const auto value = readSingleQuoted(first, at);
            QVERIFY2(value, qPrintable(first));
            read << *value;
        }
        QCOMPARE(at, first.size()); // nothing after the last string
        QCOMPARE(read,
            QStringList({ path + "\\z.zip", path + "\\w", path, path + "\\elvane_desk.exe", path + "\\k",
                QString::fromLatin1(kSha.toHex()) }));
        // The rest of the script must be the same whatever the path is: it speaks of the paths
        // through variables. Without a restart there is no line after the fixed ones.
        QCOMPARE(script.section("\r\n", 1), fixedLines().mid(1).join("\r\n") + "\r\n");
    }

    void aPathWithAnApostropheHasItDoubled()
    {
        // The result includes the enclosing quotes, so a caller must not add its own.
        QCOMPARE(nimbPowerShellQuoted("C:\\O'Brien"), QStringLiteral("'C:\\O''Brien'"));
    }

    void archiveNameIsTheLastPlainSegment_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name"); // empty: no archive name
        QTest::newRow("plain") << "https://talven.app/static/updates/elvane-491486.zip"
                               << "elvane-491486.zip";
        // The query has a slash of its own. Taking what follows the last slash of the whole
        // address would give "b&x=1"; the name has to come from the path part.
        QTest::newRow("query") << "https://cdn.example/elvane-491486.zip?token=a/b&x=1"
                               << "elvane-491486.zip";
        QTest::newRow("fragment") << "https://cdn.example/elvane-491486.zip#part"
                                  << "elvane-491486.zip";
        QTest::newRow("folder") << "https://cdn.example/updates/"
                                << "";
        // %2E%2E is ".." once decoded, and the next two rows hide separators in the same way. The
        // name must be judged after decoding, or it could lead out of the update folder.
        QTest::newRow("encoded parent") << "https://cdn.example/updates/%2E%2E"
                                        << "";
        QTest::newRow("encoded slash") << "https://cdn.example/a%2F..%2Fb.zip"
                                       << "";
        QTest::newRow("encoded backslash") << "https://cdn.example/..%5C..%5Cb.zip"
                                           << "";
        // Windows keeps CON for a device, whatever extension follows it, so no ordinary file can
        // have this name.
        QTest::newRow("device name") << "https://cdn.example/CON.zip"
                                     << "";
        // %3A decodes to a colon, which in a Windows file name introduces an alternate data stream
        // of the file before it.
        QTest::newRow("stream") << "https://cdn.example/elvane.zip%3Aevil"
                                << "";
        // The apply script lies in the same folder under this name, so an archive called this
        // would take its place.
        QTest::newRow("the script's own name") << "https://cdn.example/elvane_apply.ps1"
                                               << "";
        QTest::newRow("another app's archive") << "https://cdn.example/kalendo-491500.zip"
                                               << "";
        QTest::newRow("not an archive") << "https://cdn.example/elvane-491486.exe"
                                        << "";
        QTest::newRow("the prefix alone") << "https://cdn.example/elvane-.zip"
                                          << "";
    }

    void archiveNameIsTheLastPlainSegment()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(nimbArchiveName(QUrl(url)), name);
    }

    void downloadsAGenuineArchiveWithProgress()
    {
        _build.serve(*_family);
        QList<double> fractions;
        const auto result = finish(_download(offer(), [&](double f) { fractions << f; }));
        // Two things are told apart here: an empty result means that the download did not end
        // within the time finish allows, while a result without an archive is a download that
        // ended with an error.
        QVERIFY(result);
        QVERIFY2(result->archive, qPrintable(result->error));
        QCOMPARE(result->archive->path, archivePath());
        QCOMPARE(result->archive->build, _build.build);
        QCOMPARE(readBytes(archivePath()), QByteArray::fromStdString(_build.archive));
        QVERIFY(!QFile::exists(archivePath() + ".part"));
        // At least two reports show that progress came during the download and not just at its
        // end. The fractions may repeat but not go back.
        QVERIFY(fractions.size() >= 2);
        QVERIFY(std::is_sorted(fractions.cbegin(), fractions.cend()));
        QCOMPARE(fractions.last(), 1.0);
    }

    void aFailedDownloadSaysWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("dribbleMs");
        QTest::addColumn<bool>("cut");
        // The bytes served stay the same and the offer is what changes. With 1 added, the body is
        // one byte shorter than announced; with -1 it is one byte longer.
        QTest::addColumn<int>("sizeChange"); // added to the announced size
        QTest::addColumn<QString>("error");
        QTest::newRow("not found") << 404 << 0 << 0 << false << 0 << "HTTP 404";
        // 206 is a success code in HTTP, but it stands for a part of the file, so a check for the
        // 2xx range would not be enough.
        QTest::newRow("partial content") << 206 << 0 << 0 << false << 0 << "HTTP 206";
        QTest::newRow("server error") << 500 << 0 << 0 << false << 0 << "HTTP 500";
        QTest::newRow("one byte short") << 0 << 0 << 0 << false << 1 << "incomplete download";
        QTest::newRow("one byte long") << 0 << 0 << 0 << false << -1 << "incomplete download";
        // This row and the next reach different limits: here no head arrives in time, there the
        // head comes and the body stalls.
        QTest::newRow("late head") << 0 << 30000 << 0 << false << 0 << "timed out";
        QTest::newRow("stalled body") << 0 << 0 << 30000 << false << 0 << "timed out";
        QTest::newRow("cut body") << 0 << 0 << 0 << true << 0 << "incomplete download";
    }

    void aFailedDownloadSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(int, delayMs);
        QFETCH(int, dribbleMs);
        QFETCH(bool, cut);
        QFETCH(int, sizeChange);
        QFETCH(QString, error);
        tools::Answer answer;
        answer.status = status;
        answer.delayMs = delayMs;
        answer.dribbleMs = dribbleMs;
        answer.fault = cut ? tools::BodyFault::Truncated : tools::BodyFault::None;
        _build.serve(*_family, answer);
        _api->timeoutScale = 0.02; // 30 s for the head become 0.6 s, 60 s between chunks 1.2 s
        const qint64 size = qint64(_build.archive.size()) + sizeChange;
        // The 15 seconds lie well above the scaled limits of 0.6 and 1.2 seconds and below the
        // 30-second delays of the rows. A download that sat out the delay instead of timing out
        // would fail at the next check.
        const auto result = finish(_download(offer([&](Json& w) { w["size"] = size; })), 15000);
        QVERIFY2(result, "the download did not end");
        QVERIFY(!result->archive);
        QCOMPARE(result->error, error);
        QCOMPARE(filesIn(folder()), QStringList()); // neither the archive nor its partial file
    }

    // However long the body runs, a download writes no more than the offer names, and without
    // a size no more than the ceiling; an offer naming more than the ceiling is not asked for.
    void aDownloadStopsAtItsBound_data()
    {
        QTest::addColumn<bool>("named"); // the offer names the archive's size
        QTest::addColumn<int>("requests");
        // Without a size nothing is known beforehand, so the archive is asked for once and given
        // up while its body arrives. In the next row the offer alone is enough to refuse, and no
        // request goes out.
        QTest::newRow("no size: the ceiling") << false << 1;
        QTest::newRow("a size above the ceiling") << true << 0;
    }

    void aDownloadStopsAtItsBound()
    {
        QFETCH(bool, named);
        QFETCH(int, requests);
        tools::Answer chunked;
        chunked.chunked = true; // no length in the head: only the bytes themselves tell
        // The new build has to be in place before it is served, before the ceiling is worked out
        // and before the offer is made, as all three read it.
        _build = OfferedBuild(64 * 1024);
        _build.serve(*_family, chunked);
        // One byte less than the archive is the narrowest case: an archive of exactly the ceiling
        // would still be within the bound.
        _app->app().family().updates().setArchiveCeiling(qint64(_build.archive.size()) - 1);
        const auto result = finish(_download(offer([&](Json& w) {
            if (!named)
                w.erase("size");
        })));
        QVERIFY(result);
        QVERIFY(!result->archive);
        QCOMPARE(result->error, QStringLiteral("archive too large"));
        QCOMPARE(archiveRequests(), requests);
        QCOMPARE(filesIn(folder()), QStringList());
    }

    // An archive comes over the family's secure channel only: no other address is opened, and
    // nothing is left in the update folder.
    void opensOnlyHttpsAddresses_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::newRow("local file") << "file";
        QTest::newRow("plain http") << "http";
        QTest::newRow("ftp") << "ftp";
    }

    void opensOnlyHttpsAddresses()
    {
        QFETCH(QString, scheme);
        _build.serve(*_family);
        const QString local = _temp->filePath(_build.fileName());
        writeFile(local, QByteArray::fromStdString(_build.archive));
        // For the file row the address leads to a real copy with the right bytes, and size, digest
        // and signature in the offer match it. The scheme is all that can be refused, so the test
        // cannot pass by a file not being found.
        QUrl address = scheme == "file" ? QUrl::fromLocalFile(local) : QUrl(_build.url(*_family));
        address.setScheme(scheme);
        const auto result
            = finish(_download(offer([&](Json& w) { w["zip"] = address.toString().toStdString(); })));
        QVERIFY(result);
        QVERIFY(!result->archive);
        QCOMPARE(result->error, QStringLiteral("not an https address"));
        QCOMPARE(archiveRequests(), 0);
        QCOMPARE(filesIn(folder()), QStringList());
        // The copy the address pointed to lies outside the update folder and must come through the
        // refusal unchanged.
        QCOMPARE(readBytes(local), QByteArray::fromStdString(_build.archive));
    }

    void refusesAnArchiveThatIsNotGenuine_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("a flipped byte") << "flip";
        QTest::newRow("signed by another key") << "other key";
        QTest::newRow("no signature") << "no sig";
        QTest::newRow("another signature") << "wrong sig";
        QTest::newRow("a garbled signature") << "garbled sig";
        QTest::newRow("a cut signature") << "cut sig";
        QTest::newRow("a signature of another archive") << "other sig";
        // An older build, or another family app's, passed off as this build of this app.
        QTest::newRow("signed for an older build") << "signed for an older build";
        QTest::newRow("signed for another app") << "signed for another app";
        QTest::newRow("no digest") << "no digest";
        QTest::newRow("another digest") << "other digest";
    }

    void refusesAnArchiveThatIsNotGenuine()
    {
        QFETCH(QString, fault);
        std::string served = _build.archive;
        // Each fault edits the offer in one point and leaves the rest right, so the check for that
        // point has to notice it. "flip" matches no branch, since it alters the served bytes and
        // not the offer.
        const auto edit = [&](Json& windows) {
            if (fault == "other key")
                windows["sig"] = tools::sealArchiveWithSeed(
                    _build.archive, "elvane", _build.build, std::string(32, '\7'))
                                     .signatureBase64;
            else if (fault == "no sig")
                windows.erase("sig");
            else if (fault == "wrong sig")
                windows["sig"] = windows["sig"].get<std::string>().substr(4) + "AAAA";
            else if (fault == "garbled sig")
                windows["sig"] = "%%% not base64 %%%";
            else if (fault == "cut sig")
                windows["sig"] = windows["sig"].get<std::string>().substr(0, 44);
            else if (fault == "other sig")
                windows["sig"]
                    = tools::sealArchive(_build.archive + "x", "elvane", _build.build).signatureBase64;
            else if (fault == "signed for an older build")
                windows["sig"] = tools::sealArchive(_build.archive, "elvane", kElvaneBuild).signatureBase64;
            else if (fault == "signed for another app")
                windows["sig"] = tools::sealArchive(_build.archive, "kalendo", _build.build).signatureBase64;
            else if (fault == "no digest")
                windows.erase("sha256");
            else if (fault == "other digest")
                windows["sha256"]
                    = tools::sealArchive(_build.archive + "x", "elvane", _build.build).sha256Hex;
        };
        // Flipping the lowest bit of the middle byte keeps the length, so the size check passes
        // and the digest has to find the change.
        if (fault == "flip")
            served[served.size() / 2] ^= 0x01;
        tools::Answer answer;
        answer.body = served;
        _build.serve(*_family, answer);
        const NimbUpdate refused = offer(edit);
        const auto result = finish(_download(refused));
        QVERIFY(result);
        QVERIFY(!result->archive);
        QCOMPARE(result->error, QStringLiteral("archive not genuine"));
        QCOMPARE(filesIn(folder()), QStringList()); // neither the archive nor its partial file

        // Nor is such a file installed when it is found in the archive's place.
        QVERIFY(QDir().mkpath(folder()));
        writeFile(archivePath(), QByteArray::fromStdString(served));
        // The archive carries the seal of the faulty offer, so installing has to check the file
        // for itself and cannot lean on an earlier download having done so.
        const NimbArchive archive { archivePath(), refused.build, refused.seal };
        QCOMPARE(_applyWindowsNow(archive, true), NimbApplyResult::NotGenuine);
        QVERIFY(_platform->started.isEmpty());
        QVERIFY(_platform->endedWith.isEmpty());
        QVERIFY(!QFile::exists(folder() + "/elvane_apply.ps1"));
        QVERIFY(!QFile::exists(archivePath()));
        // The build must not be marked as tried, because a mark would keep a genuine archive of
        // the same build from being installed at the next start.
        QVERIFY(!preferences().integer(kNimbUpdateTriedKey));
    }

    void aCompleteArchiveIsReusedWithoutNetwork()
    {
        _build.serve(*_family);
        const auto first = finish(_download(offer()));
        QVERIFY(first && first->archive);
        QCOMPARE(archiveRequests(), 1);
        _family->server->stop(); // nothing may be asked of it now
        const auto again = finish(_download(offer()));
        QVERIFY(again && again->archive);
        QCOMPARE(again->archive->path, first->archive->path);
        // The count survives the stop of the server, so it shows that the second download made no
        // request, and not merely that none could be answered.
        QCOMPARE(archiveRequests(), 1);
    }

    void anArchiveOfAnotherLengthIsDownloadedAgain()
    {
        _build.serve(*_family);
        QVERIFY(QDir().mkpath(folder()));
        // The file has the right name but not the length the offer announces, so the name alone
        // must not be enough for reuse.
        writeFile(archivePath(), "a shorter file");
        const auto result = finish(_download(offer()));
        QVERIFY(result && result->archive);
        QCOMPARE(archiveRequests(), 1);
        QCOMPARE(readBytes(archivePath()), QByteArray::fromStdString(_build.archive));
    }

    void withoutAnyTotalThereIsNoProgress()
    {
        // With chunked transfer the head gives no length, and the size is taken out of the offer
        // as well. No fraction can be worked out then, not even a final 1.0, yet the archive is
        // still fetched and checked.
        tools::Answer chunked;
        chunked.chunked = true;
        _build.serve(*_family, chunked);
        int calls = 0;
        const auto result
            = finish(_download(offer([](Json& w) { w.erase("size"); }), [&](double) { ++calls; }));
        QVERIFY(result);
        QVERIFY2(result->archive, qPrintable(result->error));
        QCOMPARE(calls, 0);
    }

    void cleanUpRemovesOnlyOlderFilesOfThisApp()
    {
        QVERIFY(QDir().mkpath(folder() + "/unpacked_elvane"));
        QVERIFY(QDir().mkpath(folder() + "/elvane-folder"));
        // Of these, the old archive, its log and both .part files have to go. The rest share the
        // folder or the "elvane-" beginning but are not archives of this app: a script, another
        // app's archive, a text file and, made above, a folder named like an archive without the
        // ending.
        for (const char* name : { "elvane-491400.zip", "elvane-491400.zip.log", "elvane-491486.zip.part",
                 "elvane-491400.zip.part", "elvane-keep.ps1", "elvane_apply.ps1", "kalendo-491500.zip",
                 "notes.txt" })
            writeFile(folder() + "/" + name, "old");
        _build.serve(*_family);
        const auto result = finish(_download(offer()));
        QVERIFY(result && result->archive);
        // The list is in the order filesIn sorts by, character codes: digits come before letters,
        // and "-" before "_".
        QCOMPARE(filesIn(folder()),
            QStringList({ "elvane-491486.zip", "elvane-folder", "elvane-keep.ps1", "elvane_apply.ps1",
                "kalendo-491500.zip", "notes.txt", "unpacked_elvane" }));
    }

    // An update the user asks for while the start-up download of the same archive runs waits for
    // that download, and hears its progress, instead of starting a second one over the first.
    void aSecondDownloadOfOneArchiveJoinsTheFirst()
    {
        tools::Answer slow;
        slow.dribbleMs = 1; // 16 bytes a millisecond: a few seconds for the whole archive
        _build = OfferedBuild(32 * 1024);
        _build.serve(*_family, slow);
        const auto first = start(_download(offer()));
        // The second download may start only when the first has reached the server; otherwise the
        // two would not be shown to overlap. At 16 bytes a millisecond the 32768 bytes take about
        // two seconds, which leaves time for it.
        QVERIFY(QTest::qWaitFor([&] { return archiveRequests() == 1; }, 10000));
        QList<double> heard;
        // The progress callback goes to the second call alone, so what is heard proves that a
        // caller who joins later is served from the download under way.
        const auto second = start(_download(offer(), [&](double f) { heard << f; }));
        const auto a = await(first);
        const auto b = await(second);
        QVERIFY(a && a->archive && b && b->archive);
        QCOMPARE(b->archive->path, a->archive->path);
        QCOMPARE(archiveRequests(), 1);
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.last(), 1.0);
        QCOMPARE(readBytes(archivePath()), QByteArray::fromStdString(_build.archive));
    }

    // What the ready record makes the next start do, state by state.
    void readyRecordAtStart_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("installs");
        QTest::addColumn<bool>("recordStays");
        QTest::addColumn<bool>("archiveStays");
        QTest::newRow("none") << "none" << false << false << true;
        // An install leaves the record in place and marks the build as tried. If the update did
        // not take effect, the next start finds just what the "tried" row describes and does not
        // install again; if it did, the running build has caught up with the record and the "old
        // build" row applies.
        QTest::newRow("ready") << "ready" << true << true << true;
        QTest::newRow("tried") << "tried" << false << true << true;
        QTest::newRow("stale: took effect") << "old build" << false << false << true;
        QTest::newRow("stale: archive gone") << "no archive" << false << false << false;
        // A record that cannot be understood says nothing about any file, so it is left alone and
        // the archive with it.
        QTest::newRow("unreadable") << "not json" << false << true << true;
        QTest::newRow("build no number") << "build text" << false << true << true;
        QTest::newRow("archive changed") << "changed" << false << false << false;
    }

    void readyRecordAtStart()
    {
        QFETCH(QString, state);
        QFETCH(bool, installs);
        QFETCH(bool, recordStays);
        QFETCH(bool, archiveStays);
        QVERIFY(QDir().mkpath(folder()));
        // The archive is put in place for every state and then changed or removed by some, so a
        // row differs from the "ready" one in a single point.
        writeFile(archivePath(), QByteArray::fromStdString(_build.archive));
        NimbArchive archive { archivePath(), _build.build, offer().seal };
        Json record = archive.toRecord();
        if (state == "old build")
            record["build"] = kElvaneBuild;
        if (state == "no archive")
            QFile::remove(archivePath());
        if (state == "tried")
            preferences().setInteger(kNimbUpdateTriedKey, _build.build);
        // The number is right but written as text. The reader must not convert it, so the record
        // counts as unreadable.
        if (state == "build text")
            record["build"] = "491486";
        if (state == "changed")
            writeFile(archivePath(), "not the archive that was checked");
        // The text breaks off after the colon and is not valid JSON.
        const QString text = state == "not json" ? QStringLiteral("{\"build\":") : qtext(record.dump());
        if (state != "none")
            preferences().setText(kNimbUpdateReadyKey, text);

        QObject screen;
        const auto applied = finish(_pendingWindows(&screen, preferences()), 10000);
        // An empty optional would mean that the start check did not finish in time, so comparing
        // with a filled one also tests that it ended.
        QCOMPARE(applied, std::optional(installs));
        QCOMPARE(preferences().text(kNimbUpdateReadyKey).has_value(), recordStays && state != "none");
        QCOMPARE(QFile::exists(archivePath()), archiveStays);
        QCOMPARE(_platform->started.size(), installs ? 1 : 0);
        // After the script has started, the app ends itself once, with code 0; the script waits
        // for that before it touches the installation.
        QCOMPARE(_platform->endedWith, installs ? QList<int> { 0 } : QList<int> {});
        if (installs) {
            QCOMPARE(preferences().integer(kNimbUpdateTriedKey), std::optional<qint64>(_build.build));
            const QByteArray script = readBytes(folder() + "/elvane_apply.ps1");
            // The three bytes are the UTF-8 byte order mark. Windows PowerShell reads a script
            // without it in the system's code page, which would spoil paths with letters beyond
            // ASCII. The $ after \xBF also ends the hex escape, which would otherwise take in any
            // hex digits that follow.
            QVERIFY(script.startsWith("\xEF\xBB\xBF$zip = '"));
            QVERIFY(script.endsWith("if ($ended) { Start-Process -FilePath $exe }\r\n"));
        }
        QStringList expected;
        // A changed archive is noticed only after the first message is up, so that state shows
        // both messages, in this order.
        if (installs || state == "changed")
            expected << "Updating to the new version…";
        if (state == "changed")
            expected << "The update could not be installed — it will be downloaded again.";
        // The messages may still be on their way when the call has finished, so the comparison is
        // repeated for up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(_shown, expected, 5000);
    }

    // The ready record is read back from the preferences file, which anyone may restore or
    // edit: whatever file it names, only our own archive in the update folder is ever deleted.
    void aReadyRecordDeletesNoFileThatIsNotOurs_data()
    {
        QTest::addColumn<QString>("named"); // the recorded path, inside the temporary folder
        QTest::addColumn<QString>("real"); // the file that path reaches
        QTest::newRow("the preferences file") << "settings/elvane.json"
                                              << "settings/elvane.json";
        QTest::newRow("our name outside the folder") << "elvane-491486.zip"
                                                     << "elvane-491486.zip";
        // Read as text, this path begins with the update folder, but the step up leads out of it.
        // A check of the beginning alone would let it pass.
        QTest::newRow("a parent step") << "nimb_updates/../elvane-491486.zip"
                                       << "elvane-491486.zip";
        QTest::newRow("another name inside") << "nimb_updates/notes.zip"
                                             << "nimb_updates/notes.zip";
        QTest::newRow("another app's archive") << "nimb_updates/kalendo-491500.zip"
                                               << "nimb_updates/kalendo-491500.zip";
        QTest::newRow("the script") << "nimb_updates/elvane_apply.ps1"
                                    << "nimb_updates/elvane_apply.ps1";
    }

    void aReadyRecordDeletesNoFileThatIsNotOurs()
    {
        QFETCH(QString, named);
        QFETCH(QString, real);
        QVERIFY(QDir().mkpath(folder()));
        const QString path = _temp->filePath(named);
        // The user's file is written by the path it really has, while the record keeps the path as
        // named. The two differ in the row with the parent step.
        const QString file = _temp->filePath(real);
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        writeFile(file, "the user's own file");
        const NimbArchive archive { path, _build.build, offer().seal };
        preferences().setText(kNimbUpdateReadyKey, qtext(archive.toRecord().dump()));

        QObject screen;
        QCOMPARE(finish(_pendingWindows(&screen, preferences()), 10000), std::optional(false));
        QVERIFY(!preferences().text(kNimbUpdateReadyKey)); // not ours: stale
        // The same path is tried a second time without the record, since installing can be called
        // directly and must keep to the same rule.
        QCOMPARE(_applyWindowsNow(archive, true), NimbApplyResult::NotGenuine);
        QVERIFY(_platform->started.isEmpty());
        QCOMPARE(readBytes(file), QByteArray("the user's own file"));
    }

    // However genuine, an archive of the running build or an older one is never installed: a
    // ready record cannot take the user back.
    void neverInstallsTheRunningBuildOrAnOlderOne_data()
    {
        QTest::addColumn<qint64>("build");
        QTest::newRow("the running build") << kElvaneBuild;
        QTest::newRow("an older build") << kElvaneBuild - 1;
    }

    void neverInstallsTheRunningBuildOrAnOlderOne()
    {
        QFETCH(qint64, build);
        QVERIFY(QDir().mkpath(folder()));
        writeFile(archivePath(), QByteArray::fromStdString(_build.archive));
        // The signature is made for the very build the archive claims, so it is valid. The digest
        // from the offer still fits, as the bytes are the same. What remains to refuse is the age
        // of the build.
        const auto seal = tools::sealArchive(_build.archive, "elvane", build);
        NimbArchive archive { archivePath(), build, offer().seal };
        archive.seal.signature
            = NimbArchiveSeal::signatureFromBase64(QString::fromStdString(seal.signatureBase64));
        // The result is Failed and not NotGenuine, and the archive stays where it is: the file is
        // in order, it is just not newer than what runs.
        QCOMPARE(_applyWindowsNow(archive, true), NimbApplyResult::Failed);
        QVERIFY(_platform->started.isEmpty());
        QVERIFY(_platform->endedWith.isEmpty());
        QVERIFY(QFile::exists(archivePath()));
    }

    void installingWritesTheScriptAndStartsPowerShellDetached()
    {
        QVERIFY(QDir().mkpath(folder()));
        writeFile(archivePath(), QByteArray::fromStdString(_build.archive));
        const NimbArchive archive { archivePath(), _build.build, offer().seal };
        // The installation folder is taken from the path of the executable, here "/opt/TALVEN
        // Elvane". The space in it shows that the path reaches the script whole.
        _platform->executable = "/opt/TALVEN Elvane/elvane_desk.exe";
        QCOMPARE(_applyWindowsNow(archive, false), NimbApplyResult::Started);

        const QString script = folder() + "/elvane_apply.ps1";
        const QByteArray bytes = readBytes(script);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The script checks the digest of the very bytes the app has just verified.
        const QByteArray digest
            = QCryptographicHash::hash(QByteArray::fromStdString(_build.archive), QCryptographicHash::Sha256);
        // mid(3) skips the byte order mark, which belongs to the file and not to the text
        // nimbApplyScript returns.
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
            nimbApplyScript("/opt/TALVEN Elvane", "/opt/TALVEN Elvane/elvane_desk.exe", 4242, false,
                folder() + "/unpacked_elvane", archivePath(), folder() + "/kept_elvane", digest));
        // The outer list has one entry for each process started. The arguments are separate
        // strings, so a script path with spaces needs no quotes, and -File comes last because
        // PowerShell hands whatever follows the script's name to the script.
        QCOMPARE(_platform->started,
            QList<QStringList>({ { "-NoProfile", "-ExecutionPolicy", "Bypass", "-WindowStyle", "Hidden",
                "-File", QDir::toNativeSeparators(script) } }));
        QVERIFY(_platform->endedWith.isEmpty());
        QCOMPARE(preferences().integer(kNimbUpdateTriedKey), std::optional<qint64>(_build.build));
    }

    void aScriptThatCannotStartLeavesTheAppRunning()
    {
        QVERIFY(QDir().mkpath(folder()));
        writeFile(archivePath(), QByteArray::fromStdString(_build.archive));
        // The faked platform now reports that the process could not be started. Ending the app in
        // that case would leave the user without it, as no script is there to bring it back.
        _platform->startAnswer = false;
        const NimbArchive archive { archivePath(), _build.build, offer().seal };
        QCOMPARE(_applyWindowsNow(archive, true), NimbApplyResult::Failed);
        QVERIFY(_platform->endedWith.isEmpty());
    }

    void closingTheAppInstallsOnExitOnce()
    {
        QVERIFY(QDir().mkpath(folder()));
        writeFile(archivePath(), QByteArray::fromStdString(_build.archive));
        const NimbArchive archive { archivePath(), _build.build, offer().seal };
        // The earlier archive has no file and an empty seal and could not be installed. The single
        // start after the exit therefore comes from the second one: a later call replaces the
        // archive and does not queue another.
        _installOnExit({ folder() + "/elvane-491400.zip", _build.build - 1, {} }); // replaced below
        _installOnExit(archive);
        ElvaneApp::current().requestExit();
        QCOMPARE(_platform->started.size(), 1);
        QVERIFY(_platform->endedWith.isEmpty()); // the app ends by itself; nothing restarts it
        QVERIFY(!readBytes(folder() + "/elvane_apply.ps1").contains("Start-Process"));
        // The archive is given up once it has been used, so asking for the exit again must not
        // start a second script over the first.
        ElvaneApp::current().requestExit();
        QCOMPARE(_platform->started.size(), 1);
    }

    void aSystemWithoutWindowsBuildsDownloadsAndInstallsNothing()
    {
        startApp(false);
        _build.serve(*_family);
        // The record names the build that is on offer, so a start with Windows builds would look
        // into it. Here it has to stay untouched, which the check of the key at the end confirms.
        preferences().setText(
            kNimbUpdateReadyKey, qtext(NimbArchive { archivePath(), _build.build, {} }.toRecord().dump()));
        const auto result = finish(_download(offer()));
        QVERIFY(result && !result->archive);
        QCOMPARE(finish(_pendingWindows(this, preferences())), std::optional(false));
        QCOMPARE(archiveRequests(), 0);
        QVERIFY(preferences().text(kNimbUpdateReadyKey));
        // Not even the empty update folder may be made.
        QVERIFY(!QDir(folder()).exists());
    }
};

// The guiless main gives the tests a QCoreApplication, whose event loop the downloads and timers
// need, without asking for a display. The moc file is included below because the class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNimbDownload)
#include "test_nimb_download.moc"
