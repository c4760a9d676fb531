/*
 * Runs the content refresh against a local HTTP server and checks what reaches disk, the saved
 * versions, the request log and the global content version. A test lists files in a manifest
 * through Fixture::serve, which also registers the bodies, then waits on refresh() and compares
 * its count with those traces. Selection by version and the mapping of a key to a local path are
 * also tested directly, without a server. Answers, saved versions and limits have to be in place
 * before refresh() runs, since a NimbContent does its work once and afterwards repeats the first
 * count.
 */
#include "nimb_test_support.h"

#include "link/nimb_content.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include "test_app.h"
#include <stdexcept>

using namespace elvane;
using namespace elvane::testing;

namespace {

const std::string kBase = "/static/app-content/elvane/";
// Has to stay below kBase: globals of one source file are initialised in the order they are
// written, and this one reads the other.
const std::string kManifest = kBase + "manifest.json";

// Builds one manifest entry whose "bytes" is the size of the body in UTF-8 bytes, so the entry
// agrees with what is served unless a test overwrites it. The default version is the lowest whole
// number that counts as newer than the build. As v is a Json, a test can pass a fraction as well.
Json fileEntry(const std::string& path, const std::string& body, Json v = kElvaneBuild + 1)
{
    return { { "v", std::move(v) }, { "path", path }, { "bytes", body.size() } };
}

// A JSON document with its object members in sorted order, for comparing by content.
QString sortedJson(const Json& value)
{
    // The detour through text changes the type: nlohmann::json keeps members in a std::map, so
    // {"b":1,"a":2} comes out as {"a":2,"b":1}.
    return QString::fromStdString(nlohmann::json::parse(value.dump()).dump());
}

// A macro and not a function, because QCOMPARE returns from the function it stands in when it
// fails and reports that line; inside a helper the calling test would carry on.
#define QCOMPARE_SAVED(actual, expectedText)                                                                 \
    QCOMPARE(sortedJson(actual), sortedJson(Json::parse(expectedText)))

// Every file below a folder, relative to it.
QStringList filesIn(const QString& folder)
{
    QStringList found;
    // Hidden files are included so that a leftover with a leading dot would also show up in a
    // comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the expected lists in the tests are written sorted.
    found.sort();
    return found;
}

// A content refresh against a local server, with its own store and content folder.
struct Fixture {
    // The members are initialised in the order declared and destroyed in reverse. folder needs
    // sandbox, and content needs all those above it, so content stays last.
    LocalFamily family;
    MemoryPreferences preferences;
    QTemporaryDir sandbox; // the content folder is one level down, so escapes would land here
    QString folder = sandbox.filePath("support/nimb_content");
    NimbContentLimits limits;
    // The lambda holds this, so a Fixture has to stay where it was built.
    NimbContent content { family.api, [this] { return &preferences; }, folder, limits };

    // The keys of bodies are paths below kBase, matching the "path" of an entry and not its key in
    // files. A file listed without a body here gets no answer registered by this call.
    void serve(const Json& files, const std::map<std::string, std::string>& bodies = {})
    {
        family.server->setAnswer(kManifest, answerWith(Json { { "files", files } }.dump()));
        for (const auto& [path, body] : bodies)
            family.server->setAnswer(kBase + path, answerWith(body));
    }

    Json savedVersions() const
    {
        const auto text = preferences.text(kNimbContentVersionsKey);
        // With exceptions off, malformed text becomes a discarded value and fails the comparison
        // instead of throwing. Nothing saved gives a null Json, which differs from an empty
        // object.
        return text ? Json::parse(text->toStdString(), nullptr, false) : Json();
    }
};

} // namespace

// QtTest runs each private slot as a test, once per row of the slot with the same name plus _data.
// init() and cleanup() run around every such row, so rows do not share an app.
class TestNimbContent : public QObject {
    Q_OBJECT

    std::unique_ptr<elvane::testing::TestApp> _app; // a fresh app per case: the family layer starts anew

private slots:
    void init()
    {
        _app = std::make_unique<elvane::testing::TestApp>(
            elvane::testing::TestAppOptions { .loadData = false });
    }
    // Releasing the app here means the old one is gone before init() builds the next; the
    // assignment there would otherwise construct the new app while the old one still lives.
    void cleanup() { _app.reset(); }

    // The rows fix the boundaries: v has to be above both the build and the saved version, while
    // min_build may equal the build. An entry without v, or one that is no object, is passed over
    // and the others still count.
    void selectsNewerUsableFiles_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("version equal to the build") << R"({"files":{"a":{"v":491485}}})"
                                                    << "{}" << QStringList {};
        QTest::newRow("one newer than the build") << R"({"files":{"a":{"v":491486}}})"
                                                  << "{}" << QStringList { "a" };
        // The fraction has to survive the comparison: cut to a whole number first, 491485.5 would
        // equal the build and not be selected.
        QTest::newRow("fractional just above") << R"({"files":{"a":{"v":491485.5}}})"
                                               << "{}" << QStringList { "a" };
        QTest::newRow("min_build above the build") << R"({"files":{"a":{"v":999999,"min_build":491486}}})"
                                                   << "{}" << QStringList {};
        QTest::newRow("min_build equal to the build") << R"({"files":{"a":{"v":491486,"min_build":491485}}})"
                                                      << "{}" << QStringList { "a" };
        QTest::newRow("equal to the saved version") << R"({"files":{"a":{"v":491490}}})"
                                                    << R"({"a":491490})" << QStringList {};
        QTest::newRow("one above the saved version") << R"({"files":{"a":{"v":491491}}})"
                                                     << R"({"a":491490})" << QStringList { "a" };
        QTest::newRow("no version") << R"({"files":{"a":{}}})"
                                    << "{}" << QStringList {};
        // z comes before m in the result, so the selection follows the manifest and does not sort
        // the names.
        QTest::newRow("manifest order kept")
            << R"({"files":{"z":{"v":491500},"skip":{"v":1},"m":{"v":491500}}})"
            << "{}" << QStringList { "z", "m" };
        QTest::newRow("entry that is no object") << R"({"files":{"a":491500,"b":{"v":491500}}})"
                                                 << "{}" << QStringList { "b" };
        QTest::newRow("no files") << R"({"app":"elvane"})"
                                  << "{}" << QStringList {};
        QTest::newRow("files as a list") << R"({"files":[{"v":491500}]})"
                                         << "{}" << QStringList {};
    }

    void selectsNewerUsableFiles()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, saved);
        QFETCH(QStringList, expected);
        NimbContentVersions versions;
        // Kept in a named variable because items() only refers to the object; called on a
        // temporary, the loop could run over a destroyed value.
        const Json savedJson = Json::parse(saved.toStdString());
        for (const auto& [key, value] : savedJson.items())
            versions.insert(QString::fromStdString(key), value.get<qint64>());
        QCOMPARE(nimbContentToFetch(Json::parse(manifest.toStdString()), versions), expected);
    }

    // A v or min_build that is present but no number fails the whole selection with an exception,
    // unlike a missing v, which only drops its entry. Null counts as present.
    void selectionFailsOnVersionsThatAreNoNumbers_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::newRow("v as text") << R"({"files":{"a":{"v":"491500"}}})";
        QTest::newRow("min_build as boolean") << R"({"files":{"a":{"v":491500,"min_build":true}}})";
        QTest::newRow("null v") << R"({"files":{"a":{"v":null}}})";
    }

    void selectionFailsOnVersionsThatAreNoNumbers()
    {
        QFETCH(QString, manifest);
        QVERIFY_THROWS_EXCEPTION(
            std::invalid_argument, nimbContentToFetch(Json::parse(manifest.toStdString()), {}));
    }

    void keepsFileKeysInsideTheFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // relative to the folder; empty: refused
        QTest::newRow("plain") << "a.json"
                               << "a.json";
        QTest::newRow("subfolder") << "tarot/decks.json"
                                   << "tarot/decks.json";
        QTest::newRow("Windows separator") << "tarot\\decks.json"
                                           << "tarot/decks.json";
        QTest::newRow("harmless dot") << "./a.json"
                                      << "a.json";
        QTest::newRow("parent") << "../a.json"
                                << "";
        // The first parent step cancels "tarot" and the second leaves the folder, so the steps
        // have to be followed through rather than just the start of the key inspected.
        QTest::newRow("parent further in") << "tarot/../../a.json"
                                           << "";
        QTest::newRow("parent with backslashes") << "tarot\\..\\..\\a.json"
                                                 << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        QTest::newRow("absolute backslash") << "\\Windows\\win.ini"
                                            << "";
        QTest::newRow("UNC") << "\\\\server\\share\\a.json"
                             << "";
        QTest::newRow("drive letter") << "C:\\a.json"
                                      << "";
        QTest::newRow("drive relative") << "c:a.json"
                                        << "";
        QTest::newRow("the folder itself") << "."
                                           << "";
        QTest::newRow("empty") << ""
                               << "";
        // Names Windows reads otherwise: each would be another file than the one named, or none.
        QTest::newRow("NUL in the name") << QStringLiteral("a") + QChar(0) + QStringLiteral(".json") << "";
        QTest::newRow("control character") << "a\x01.json"
                                           << "";
        QTest::newRow("device") << "CON"
                                << "";
        QTest::newRow("device with extension") << "nul.json"
                                               << "";
        // The device name is a folder here and the last part is harmless, so each part of the key
        // has to be checked, not just the file name.
        QTest::newRow("numbered device in a folder") << "tarot/COM1.txt/a.json"
                                                     << "";
        // What stands before the dot is "aux " with a blank, which still counts as the device.
        QTest::newRow("device with blank") << "aux .json"
                                           << "";
        QTest::newRow("trailing dot") << "a.json."
                                      << "";
        QTest::newRow("trailing blank") << "tarot /a.json"
                                        << "";
        QTest::newRow("stream") << "a.json:hidden"
                                << "";
        // Device names are compared whole: "console" merely begins with "con" and is accepted.
        QTest::newRow("device-like but longer") << "console.json"
                                                << "console.json";
    }

    void keepsFileKeysInsideTheFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString folder = QStringLiteral("/data/support/nimb_content");
        const auto path = nimbContentPath(folder, key);
        // A refused key is read as an empty string. An accepted one is the folder plus the cleaned
        // key: "tarot\decks.json" gives "/data/support/nimb_content/tarot/decks.json".
        QCOMPARE(path.value_or(QString()), expected.isEmpty() ? QString() : folder + "/" + expected);
    }

    void storesNewFilesOnceAndRaisesTheVersionOnce()
    {
        Fixture f;
        QVERIFY(f.family.started);
        const std::string spreads = R"({"spreads":["three","one"]})";
        // Characters outside ASCII make the byte count larger than the character count, so a
        // length check that counted characters would refuse this file.
        const std::string notes = "{\"note\":\"रास्ता खुलता है\"}";
        // The key says where a file is stored and "path" where it is fetched: v2/spreads.json on
        // the server becomes tarot/spreads.json in the folder.
        f.serve({ { "tarot/spreads.json", fileEntry("v2/spreads.json", spreads, 491600) },
                    { "notes.json", fileEntry("notes.json", notes, 491601.9) } },
            { { "v2/spreads.json", spreads }, { "notes.json", notes } });
        const int before = nimbContentVersion().toInt();

        QCOMPARE(finish(f.content.refresh()), std::optional(2));
        // Two files were stored, yet the version rises by one: it is raised per refresh, not per
        // file.
        QCOMPARE(nimbContentVersion().toInt(), before + 1);
        QCOMPARE(filesIn(f.folder), (QStringList { "notes.json", "tarot/spreads.json" }));
        QCOMPARE(readFile(f.folder + "/tarot/spreads.json"), QByteArray::fromStdString(spreads));
        QCOMPARE(readFile(f.folder + "/notes.json"), QByteArray::fromStdString(notes));
        // The version 491601.9 is saved as 491601, cut off and not rounded.
        QCOMPARE_SAVED(f.savedVersions(), R"({"tarot/spreads.json":491600,"notes.json":491601})");

        const auto manifests = f.family.server->requestsTo(kManifest);
        QCOMPARE(manifests.size(), size_t(1));
        // rfind with position 0 tests whether the query starts with "t=". Only the manifest
        // request carries it; the file request below has an empty query.
        QVERIFY(manifests[0].query.rfind("t=", 0) == 0);
        QVERIFY(f.family.server->requestsTo(kBase + "v2/spreads.json")[0].query.empty());

        // Once per process: a second call sends nothing and gives the first count.
        const size_t requests = f.family.server->requests().size();
        QCOMPARE(finish(f.content.refresh()), std::optional(2));
        QCOMPARE(f.family.server->requests().size(), requests);
        QCOMPARE(nimbContentVersion().toInt(), before + 1);
    }

    // Each row spoils one file while good.json stays valid, which shows that a failed file does
    // not stop the rest of the refresh.
    void skipsFilesThatFailTheirChecks_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("announcedExtra"); // added to the body's real length
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fault");
        // The body has 7 bytes and the manifest announces 8; the next row announces 6. Both
        // directions have to be refused, as the length must match exactly.
        QTest::newRow("one byte short") << R"({"a":1})" << 1 << 0 << int(tools::BodyFault::None);
        QTest::newRow("one byte long") << R"({"a":1})" << -1 << 0 << int(tools::BodyFault::None);
        // The announced length is right here, so only parsing the body can refuse it.
        QTest::newRow("not JSON") << "{\"a\":" << 0 << 0 << int(tools::BodyFault::None);
        QTest::newRow("not UTF-8") << R"({"a":"b"})" << 2 << 0 << int(tools::BodyFault::NotUtf8);
        QTest::newRow("status 500") << R"({"a":1})" << 0 << 500 << int(tools::BodyFault::None);
        QTest::newRow("cut off") << R"({"a":1})" << 0 << 0 << int(tools::BodyFault::Truncated);
        // The body is 10 bytes of JSON around 4194304 letters, and taking 4194304 off again leaves
        // an announced length of 10.
        QTest::newRow("far longer than announced")
            << QStringLiteral("{\"pad\":\"%1\"}").arg(QString(4 * 1024 * 1024, 'x')) << -(4 * 1024 * 1024)
            << 0 << int(tools::BodyFault::None);
    }

    void skipsFilesThatFailTheirChecks()
    {
        QFETCH(QString, body);
        QFETCH(int, announcedExtra);
        QFETCH(int, status);
        QFETCH(int, fault);
        Fixture f;
        QVERIFY(f.family.started);
        // An older saved version makes bad.json eligible, since 491500 is above 491490, and lets
        // the test see that a failed fetch neither raises nor removes that entry.
        f.preferences.setText(kNimbContentVersionsKey, R"({"bad.json":491490})");
        const std::string good = R"({"good":true})";
        Json bad = fileEntry("bad.json", body.toStdString(), 491500);
        // Replaces the true length that fileEntry put in. toUtf8() is needed because
        // QString::size() counts UTF-16 units, not bytes.
        bad["bytes"] = body.toUtf8().size() + announcedExtra;
        f.serve({ { "bad.json", bad }, { "good.json", fileEntry("good.json", good) } },
            { { "good.json", good } });
        auto answer = answerWith(body.toStdString(), status);
        answer.fault = tools::BodyFault(fault);
        f.family.server->setAnswer(kBase + "bad.json", answer);
        const int before = nimbContentVersion().toInt();

        QCOMPARE(finish(f.content.refresh()), std::optional(1));
        QCOMPARE(filesIn(f.folder), QStringList { "good.json" });
        QCOMPARE_SAVED(f.savedVersions(), R"({"bad.json":491490,"good.json":491486})");
        QCOMPARE(nimbContentVersion().toInt(), before + 1);
    }

    void replacesAnEarlierCopyOfAFile()
    {
        Fixture f;
        QVERIFY(f.family.started);
        QDir().mkpath(f.folder);
        writeFile(f.folder + "/a.json", "{\"old\":true}");
        // kept.json is saved but not in the manifest. Its version has to come through unchanged,
        // so saving one file must merge into the stored versions rather than replace them.
        f.preferences.setText(kNimbContentVersionsKey, R"({"a.json":491490,"kept.json":491499})");
        const std::string fresh = R"({"new":true})";
        f.serve({ { "a.json", fileEntry("a.json", fresh, 491491) } }, { { "a.json", fresh } });
        QCOMPARE(finish(f.content.refresh()), std::optional(1));
        QCOMPARE(readFile(f.folder + "/a.json"), QByteArray::fromStdString(fresh));
        QCOMPARE_SAVED(f.savedVersions(), R"({"a.json":491491,"kept.json":491499})");
    }

    void aStoreThatFailsLeavesTheFileUncounted()
    {
        Fixture f;
        QVERIFY(f.family.started);
        f.preferences.failWrites = true;
        const std::string body = R"({"a":1})";
        f.serve({ { "a.json", fileEntry("a.json", body) } }, { { "a.json", body } });
        const int before = nimbContentVersion().toInt();
        // A file counts only once its version is saved. With writes failing the count is 0, and
        // the content version is not raised either.
        QCOMPARE(finish(f.content.refresh()), std::optional(0));
        QCOMPARE(nimbContentVersion().toInt(), before);
    }

    void refusesKeysThatLeadOutsideTheFolder()
    {
        Fixture f;
        QVERIFY(f.family.started);
        const std::string body = R"({"x":1})";
        // All four keys share one server path, so the single request checked below shows that the
        // three refused keys are dropped before anything is fetched for them.
        f.serve({ { "../escaped.json", fileEntry("x.json", body) },
                    { "/tmp/absolute.json", fileEntry("x.json", body) },
                    { "C:\\drive.json", fileEntry("x.json", body) },
                    { "inside.json", fileEntry("x.json", body) } },
            { { "x.json", body } });
        QCOMPARE(finish(f.content.refresh()), std::optional(1));
        // Lists the whole sandbox and not just the content folder, because "../escaped.json" would
        // land in support/, one level above it.
        QCOMPARE(filesIn(f.sandbox.path()), QStringList { "support/nimb_content/inside.json" });
        QCOMPARE(f.family.server->requestsTo(kBase + "x.json").size(), size_t(1));
        QCOMPARE_SAVED(f.savedVersions(), R"({"inside.json":491486})");
    }

    // A manifest's "path" is joined to the content address: a dot step in any spelling would
    // make the refresh ask for other endpoints of the server, so such a path is never asked for.
    void asksForNoPathWithADotStep_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("asked");
        QTest::newRow("plain") << "v2/a.json" << true;
        QTest::newRow("dots inside a name") << "a..b/c..json" << true;
        QTest::newRow("encoded letter") << "v2/%61.json" << true;
        QTest::newRow("parent") << "../../../api/v1/help/ticket" << false;
        QTest::newRow("parent further in") << "v2/../../../api/v1/help/ticket" << false;
        QTest::newRow("parent at the end") << "v2/.." << false;
        QTest::newRow("current") << "./a.json" << false;
        QTest::newRow("encoded dots") << "%2e%2E/%2E%2e/api/v1/help/ticket" << false;
        QTest::newRow("one dot encoded") << ".%2e/api/v1/help/ticket" << false;
        // One decoding turns %252E into %2E and a second turns that into a dot, so a single pass
        // would not reveal the parent step.
        QTest::newRow("encoded twice") << "%252E%252E/api/v1/help/ticket" << false;
        QTest::newRow("encoded slash") << "..%2F..%2Fapi/v1/help/ticket" << false;
        QTest::newRow("backslash") << "..\\..\\api/v1/help/ticket" << false;
        QTest::newRow("encoded backslash") << "..%5C..%5Capi" << false;
        QTest::newRow("absolute") << "/api/v1/help/ticket" << false;
        QTest::newRow("empty step") << "v2//a.json" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control character") << "v2/a%0A.json" << false;
    }

    void asksForNoPathWithADotStep()
    {
        QFETCH(QString, path);
        QFETCH(bool, asked);
        Fixture f;
        QVERIFY(f.family.started);
        const std::string body = R"({"x":1})";
        const std::string good = R"({"good":true})";
        // The key is a plain a.json in every row, so a refusal can only come from the path.
        f.serve({ { "a.json", fileEntry(path.toStdString(), body) },
                    { "good.json", fileEntry("good.json", good) } },
            { { "good.json", good } });
        // The answer is registered under the decoded path, for example v2/a.json for
        // "v2/%61.json". Refused paths get one as well, so the outcome does not hinge on an answer
        // being absent.
        f.family.server->setAnswer(
            kBase + QUrl::fromPercentEncoding(path.toUtf8()).toStdString(), answerWith(body));
        QCOMPARE(finish(f.content.refresh()), std::optional(asked ? 2 : 1));
        // The manifest, the good file and, only for a plain path, that file: nothing else.
        QCOMPARE(f.family.server->requests().size(), size_t(asked ? 3 : 2));
        QCOMPARE(
            filesIn(f.folder), asked ? QStringList({ "a.json", "good.json" }) : QStringList { "good.json" });
    }

    // A manifest may list thousands of files of the largest size: one refresh asks for no more
    // files and bytes than its bounds, nor lets the folder grow past its own; what would pass a
    // bound is not asked for at all.
    void aRefreshStaysWithinItsBounds_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<qint64>("refreshBytes");
        QTest::addColumn<qint64>("folderBytes");
        QTest::addColumn<int>("stored"); // also the files asked for
        // Far above the 142 bytes the folder holds when all six files are stored, so a row using
        // it leaves that bound out of play.
        const qint64 wide = 1024 * 1024;
        QTest::newRow("within every bound") << 64 << wide << wide << 6;
        QTest::newRow("a cap on files") << 4 << wide << wide << 4;
        // 21 bytes hold exactly three files of 7, so reaching the bound is allowed and passing it
        // is not.
        QTest::newRow("a cap on one refresh's bytes") << 64 << qint64(3 * 7) << wide << 3;
        // The 100 bytes already in the folder count towards its bound: 114 leaves room for two
        // files of 7, and a third would make 121.
        QTest::newRow("a folder nearly full") << 64 << wide << qint64(100 + 2 * 7) << 2;
    }

    void aRefreshStaysWithinItsBounds()
    {
        QFETCH(int, files);
        QFETCH(qint64, refreshBytes);
        QFETCH(qint64, folderBytes);
        QFETCH(int, stored);
        Fixture f;
        QVERIFY(f.family.started);
        f.limits = { .files = files, .refreshBytes = refreshBytes, .folderBytes = folderBytes };
        // A second NimbContent is built after the limits are set, and the test refreshes this one
        // instead of f.content, which was constructed with the defaults.
        NimbContent content { f.family.api, [&] { return &f.preferences; }, f.folder, f.limits };
        QVERIFY(QDir().mkpath(f.folder));
        writeFile(f.folder + "/kept.bin", QByteArray(100, 'x')); // already in the folder
        Json entries = Json::object();
        std::map<std::string, std::string> bodies;
        // i has to stay a single digit, or the bodies would grow to 8 bytes and the sums in the
        // rows would no longer hold.
        for (int i = 0; i < 6; ++i) {
            const std::string name = "f" + std::to_string(i) + ".json";
            const std::string body = "{\"n\":" + std::to_string(i) + "}"; // 7 bytes each
            entries[name] = fileEntry(name, body);
            bodies[name] = body;
        }
        f.serve(entries, bodies);
        QCOMPARE(finish(content.refresh()), std::optional(stored));
        QCOMPARE(f.family.server->requests().size(), size_t(1 + stored)); // the manifest and those files
        // The extra one is kept.bin, which also shows that room is not made by deleting what was
        // there.
        QCOMPARE(int(filesIn(f.folder).size()), 1 + stored);
    }

    void aManifestThatFailsChangesNothing_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<int>("status");
        // The manifest itself is valid and lists a file that would be fetched, so the status alone
        // has to stop it.
        QTest::newRow("status 404") << R"({"files":{"a.json":{"v":491500,"path":"a.json","bytes":7}}})"
                                    << 404;
        QTest::newRow("not JSON") << "{\"files\":" << 200;
        QTest::newRow("a list") << "[]" << 200;
        QTest::newRow("files as a list") << R"({"files":[{"v":491500}]})" << 200;
        // Called directly, the selection throws on such a version; through refresh() the same
        // input ends as a count of 0.
        QTest::newRow("version as text")
            << R"({"files":{"a.json":{"v":"491500","path":"a.json","bytes":7}}})" << 200;
    }

    void aManifestThatFailsChangesNothing()
    {
        QFETCH(QString, manifest);
        QFETCH(int, status);
        Fixture f;
        QVERIFY(f.family.started);
        f.family.server->setAnswer(kManifest, answerWith(manifest.toStdString(), status));
        f.family.server->setAnswer(kBase + "a.json", answerWith(R"({"a":1})"));
        const int before = nimbContentVersion().toInt();
        // Failure is reported as a count of 0, not as an empty optional.
        QCOMPARE(finish(f.content.refresh()), std::optional(0));
        QCOMPARE(nimbContentVersion().toInt(), before);
        QVERIFY(f.family.server->requestsTo(kBase + "a.json").empty());
        // Nothing may be written to the store, not even an empty object.
        QVERIFY(!f.preferences.text(kNimbContentVersionsKey));
        QVERIFY(filesIn(f.sandbox.path()).isEmpty());
    }
};

// Provides a main() with a QCoreApplication and no GUI. The moc file has to be included after the
// class, because Q_OBJECT in a .cpp file needs its generated code in the same source file.
QTEST_GUILESS_MAIN(TestNimbContent)
#include "test_nimb_content.moc"
