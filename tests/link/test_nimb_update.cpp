// Update offers and the checks that find them: the offer rule, the pending count, the start-up
// check once per process, the update the user asks for with its progress dialog, and the texts
// they show.

#include "nimb_update_case.h"

#include "i18n/i18n.h"
#include "link/nimb_family.h"
#include "link/nimb_update.h"
#include "link/nimb_update_install.h"
#include "utils/messages.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include "test_app.h"

using namespace elvane;
using namespace elvane::testing;

// Each test sets what the family server will answer, runs the update code to its end and then
// looks at what is left: the pending count, the stored record, the messages, the requests made and
// the processes started. The rule and text tests skip the server and call nimbOffer and the
// helpers directly. The server has to be prepared before the check runs, since the check fetches
// the catalogue itself. startCase and endCase surround each test function and each data row, so
// state changed in one test is not meant to reach the next.
class TestNimbUpdate : public NimbUpdateCase {
    Q_OBJECT

public:
    TestNimbUpdate()
        : NimbUpdateCase(true)
    {
    }

private:
    // The cast gives QCOMPARE two operands of type int when the count is compared with a plain
    // literal.
    int requestsTo(const std::string& path) const { return int(_family->server->requestsTo(path).size()); }

    // Builds the offer straight from a registry entry, with no request to the server. Callers
    // dereference the result unchecked, so _build must stay newer than kElvaneBuild and must name
    // an archive.
    std::optional<NimbUpdate> offer() const
    {
        // The emoji and the name come back joined as the title of the progress dialog, "🔮 Elvane".
        return nimbOffer(NimbApp::fromJson({ { "id", "elvane" }, { "name", "Elvane" }, { "emoji", "🔮" },
                             { "windows", _build.windows(*_family) } }),
            kElvaneBuild);
    }

private slots:
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // The expected build and size are read only in rows with an offer; the zeros elsewhere are
    // fillers.
    void offersOnlyANewerBuildWithAnArchive_data()
    {
        QTest::addColumn<QString>("windows"); // the registry entry's "windows" map
        QTest::addColumn<bool>("offered");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<qint64>("size");
        // This row and "one more" fix the border: 491485 is not offered and 491486 is, so the
        // comparison with kElvaneBuild is strict.
        QTest::newRow("same build") << R"({"build":491485,"zip":"https://x/elvane-491485.zip","size":9})"
                                    << false << 0ll << 0ll;
        QTest::newRow("older build") << R"({"build":491000,"zip":"https://x/elvane-491000.zip","size":9})"
                                     << false << 0ll << 0ll;
        QTest::newRow("one more") << R"({"build":491486,"zip":"https://x/elvane-491486.zip","size":9})"
                                  << true << 491486ll << 9ll;
        // Fractions are cut off, not rounded: 491486.9 gives 491486 and 9.7 gives 9.
        QTest::newRow("fraction of a minute")
            << R"({"build":491486.9,"zip":"https://x/e.zip","size":9.7})" << true << 491486ll << 9ll;
        QTest::newRow("no build") << R"({"zip":"https://x/elvane.zip"})" << false << 0ll << 0ll;
        QTest::newRow("no zip") << R"({"build":491486,"size":9})" << false << 0ll << 0ll;
        QTest::newRow("empty zip") << R"({"build":491486,"zip":"","size":9})" << false << 0ll << 0ll;
        // An archive address of the wrong type counts as no archive, while a build or size of the
        // wrong type throws, as anEntryWithMalformedNumbersFails shows.
        QTest::newRow("zip no text") << R"({"build":491486,"zip":5,"size":9})" << false << 0ll << 0ll;
        // The size is optional: without it the offer stands and reports 0.
        QTest::newRow("no size") << R"({"build":491486,"zip":"https://x/elvane-491486.zip"})" << true
                                 << 491486ll << 0ll;
        QTest::newRow("no windows map") << "" << false << 0ll << 0ll;
    }

    void offersOnlyANewerBuildWithAnArchive()
    {
        QFETCH(QString, windows);
        QFETCH(bool, offered);
        QFETCH(qint64, build);
        QFETCH(qint64, size);
        Json entry = { { "id", "elvane" }, { "name", "Elvane" } };
        // Json::parse throws on empty input, so the row without a map leaves the key out of the
        // entry altogether.
        if (!windows.isEmpty())
            entry["windows"] = Json::parse(windows.toStdString());
        const auto offer = nimbOffer(NimbApp::fromJson(entry), kElvaneBuild);
        QCOMPARE(offer.has_value(), offered);
        // Rows without an offer stop here: there is nothing to dereference, and some of them have
        // no zip to compare the address with.
        if (!offer)
            return;
        QCOMPARE(offer->build, build);
        QCOMPARE(offer->size, size);
        QCOMPARE(offer->url, QString::fromStdString(entry["windows"]["zip"].get<std::string>()));
        // nimbPendingCount leaves out updates that have install set, so a fresh offer has to come
        // with it cleared or it would not be counted.
        QVERIFY(!offer->install);
        QVERIFY(offer->isSelf());
    }

    // A number that is missing merely prevents the offer or reads as 0; a number given as text is
    // an error.
    void anEntryWithMalformedNumbersFails_data()
    {
        QTest::addColumn<QString>("windows");
        QTest::newRow("build text") << R"({"build":"491486","zip":"https://x/e.zip"})";
        QTest::newRow("size text") << R"({"build":491486,"zip":"https://x/e.zip","size":"9"})";
    }

    void anEntryWithMalformedNumbersFails()
    {
        QFETCH(QString, windows);
        const NimbApp app
            = NimbApp::fromJson({ { "id", "elvane" }, { "windows", Json::parse(windows.toStdString()) } });
        // The entry is built outside the macro, so fromJson has to accept the bad number and only
        // nimbOffer may throw.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, nimbOffer(app, kElvaneBuild));
    }

    // Builds count minutes from the start of 2026 in UTC, and India is 330 minutes ahead. Build
    // 1109 is minute 1439 of the first day there, and 1110 + 330 = 1440 begins the second. Build
    // 491485 is 341 whole days and 445 minutes, which gives 8 December in India as well.
    void buildDateIsTheDayInIndia_data()
    {
        QTest::addColumn<qint64>("build");
        QTest::addColumn<QString>("date");
        QTest::newRow("the epoch") << 0ll << "01-01-2026";
        QTest::newRow("a minute before midnight in India") << 1109ll << "01-01-2026";
        QTest::newRow("midnight in India") << 1110ll << "02-01-2026";
        QTest::newRow("this build") << 491485ll << "08-12-2026";
    }

    void buildDateIsTheDayInIndia()
    {
        QFETCH(qint64, build);
        QFETCH(QString, date);
        QCOMPARE(nimbBuildDate(build), date);
    }

    void progressTextShowsThePercentOnceKnown_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<double>("fraction"); // below 0: none known yet
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown") << "en" << -1.0 << "Downloading…";
        QTest::newRow("started") << "en" << 0.0 << "Downloading…  0%";
        // 0.426 is 42.6 percent, shown as 43; cutting off the fraction would give 42.
        QTest::newRow("rounded") << "en" << 0.426 << "Downloading…  43%";
        QTest::newRow("done") << "en" << 1.0 << "Downloading…  100%";
        QTest::newRow("Hindi") << "hi" << 0.5 << "डाउनलोड हो रहा है…  50%";
    }

    void progressTextShowsThePercentOnceKnown()
    {
        QFETCH(QString, lang);
        QFETCH(double, fraction);
        QFETCH(QString, text);
        // nimbProgressText takes no language argument and follows the current one, so this has to
        // come first.
        setLang(lang);
        QCOMPARE(nimbProgressText(fraction < 0 ? std::nullopt : std::optional(fraction)), text);
    }

    void countAndTooltipFollowThePendingOffers()
    {
        NimbUpdate other = *offer();
        other.appEntry.id = "kalendo";
        NimbUpdate installing = other;
        installing.install = true;
        QCOMPARE(nimbPendingCount(std::nullopt, {}), 0);
        QCOMPARE(nimbPendingCount(offer(), {}), 1);
        // Three updates count as 2: the app's own offer, the one for kalendo, and not the copy
        // that is already installing.
        QCOMPARE(nimbPendingCount(offer(), { other, installing }), 2);
        QCOMPARE(nimbAppsTooltip(0), QStringLiteral("TALVEN apps"));
        QCOMPARE(nimbAppsTooltip(1), QStringLiteral("TALVEN apps · Update available"));
        QCOMPARE(finish(nimbOtherUpdates())->size(), 0);
    }

    void startupCheckDownloadsTheOfferForInstallationOnClose()
    {
        _build.serve(*_family);
        // A plain object is enough for the button, because the check runs without any real control
        // behind it.
        QObject button;
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        QCOMPARE(nimbUpdateCount().toInt(), 1);
        const auto record = preferences().text(kNimbUpdateReadyKey);
        QVERIFY(record);
        const Json parsed = Json::parse(record->toStdString());
        QStringList keys;
        for (const auto& item : parsed.items())
            keys << QString::fromStdString(item.key());
        // This is the order of writing, not the alphabetical one, so it holds only while Json
        // keeps keys in insertion order.
        QCOMPARE(keys, QStringList({ "build", "path", "size", "sha256", "sig" }));
        QCOMPARE(parsed["build"].get<qint64>(), _build.build);
        QCOMPARE(textOf(parsed["path"]), archivePath());
        QCOMPARE(parsed["sha256"].get<std::string>(), _build.seal.sha256Hex);
        // Until the app closes, the exit hook is what carries the installation; nothing has been
        // started at this point.
        QVERIFY(ElvaneApp::current().hasExitHook());

        Messages& messages = ElvaneApp::current().messages();
        QCOMPARE(messages.text(), QStringLiteral("Update downloaded — it installs when you close the app."));
        QCOMPARE(messages.action(), QStringLiteral("Restart now"));
        QVERIFY(messages.persistent());
        // The message's action does not wait for the app to close: it starts one process and ends
        // the app once, with code 0.
        messages.triggerAction();
        QCOMPARE(_platform->started.size(), 1);
        QCOMPARE(_platform->endedWith, QList<int> { 0 });
        QVERIFY(QFile(_temp->filePath("nimb_updates/elvane_apply.ps1")).size() > 0);
    }

    void aSecondStartupCheckDoesNothing()
    {
        _build.serve(*_family);
        QObject button;
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        const int requests = int(_family->server->requests().size());
        // Drops the message of the first check, so that the last line sees only what the second
        // one shows.
        _shown.clear();
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        // An unchanged total means that not even the catalogue is fetched again. The call still
        // has to finish, or a caller waiting for it would hang.
        QCOMPARE(int(_family->server->requests().size()), requests);
        QVERIFY(_shown.isEmpty());
    }

    void withoutAnOfferTheCountIsZeroAndNothingIsDownloaded()
    {
        _family->server->setAnswer("/static/nimb-apps.json", answerWith(OfferedBuild::registry(nullptr)));
        // A stale count, so that the 0 below proves the check wrote it.
        nimbUpdateCount().setValue(3);
        QObject button;
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        QCOMPARE(nimbUpdateCount().toInt(), 0);
        QCOMPARE(requestsTo(_build.path), 0);
        QVERIFY(!preferences().text(kNimbUpdateReadyKey));
        QVERIFY(_shown.isEmpty());
    }

    // On a system that takes no Windows builds the check still makes the catalogue current, but
    // offers and downloads nothing.
    void aSystemWithoutWindowsBuildsIsOfferedNothing()
    {
        startApp(false);
        _build.serve(*_family);
        QObject button;
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        QCOMPARE(requestsTo("/static/nimb-apps.json"), 1);
        QCOMPARE(nimbUpdateCount().toInt(), 0);
        QCOMPARE(requestsTo(_build.path), 0);
        const auto self = finish(nimbSelfUpdate(true));
        // finish adds an optional of its own: the outer one says that the call ended, the inner
        // one that it brought no offer.
        QVERIFY(self && !self->has_value());
    }

    // Without the family's key no archive can be proven genuine: such a build neither counts
    // an offer nor downloads an archive only to refuse and delete it at every start.
    void aBuildWithoutTheKeyOffersAndDownloadsNothing()
    {
        startApp(true, "no key");
        _build.serve(*_family);
        nimbUpdateCount().setValue(0);
        QObject button;
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        // The catalogue is still fetched once; the missing key stops the offer, not the check.
        QCOMPARE(requestsTo("/static/nimb-apps.json"), 1);
        QCOMPARE(nimbUpdateCount().toInt(), 0);
        QCOMPARE(requestsTo(_build.path), 0);
        QVERIFY(!preferences().text(kNimbUpdateReadyKey));
        QVERIFY(_shown.isEmpty());
        const auto self = finish(nimbSelfUpdate(true));
        QVERIFY(self && !self->has_value());
    }

    void aMalformedEntryLeavesTheCount()
    {
        Json windows = _build.windows(*_family);
        // This text makes nimbOffer throw. The check has to absorb that and finish, and unlike a
        // catalogue without an offer, which sets the count to 0, it leaves the old value.
        windows["build"] = "soon";
        _family->server->setAnswer("/static/nimb-apps.json", answerWith(OfferedBuild::registry(windows)));
        nimbUpdateCount().setValue(1);
        QObject button;
        QVERIFY(finished(nimbCheckForUpdates(&button)));
        QCOMPARE(nimbUpdateCount().toInt(), 1);
        QCOMPARE(requestsTo(_build.path), 0);
    }

    // The button may be gone when the download ends: the update is still arranged, silently.
    void aCheckWhoseScreenHasGoneStillArrangesTheUpdate()
    {
        tools::Answer slow;
        slow.dribbleMs = 1;
        // A larger archive sent slowly keeps the download running while the test removes the
        // button.
        _build = OfferedBuild(16 * 1024);
        _build.serve(*_family, slow);
        auto button = std::make_unique<QObject>();
        // Only started here, not waited for, because the test has to act in the middle of the
        // download.
        const auto check = start(asBool(nimbCheckForUpdates(button.get())));
        // Once the archive has been requested the offer is already found, so the button disappears
        // during the download and not before it.
        QVERIFY(QTest::qWaitFor([&] { return requestsTo(_build.path) == 1; }, 10000));
        button.reset();
        QVERIFY(await(check));
        QVERIFY(preferences().text(kNimbUpdateReadyKey));
        QVERIFY(ElvaneApp::current().hasExitHook());
        QVERIFY(_shown.isEmpty());
    }

    void anUpdateForAnotherAppIsNotRun()
    {
        NimbUpdate other = *offer();
        other.appEntry.id = "kalendo";
        // Refused by the id alone: the result is false, with no dialog, message or request.
        QCOMPARE(finish(runNimbUpdate(this, other)), std::optional(false));
        QVERIFY(!ElvaneApp::current().family().updates().progress().active());
        QVERIFY(_shown.isEmpty());
        QCOMPARE(int(_family->server->requests().size()), 0);
    }

    void aRequestedUpdateShowsItsProgressThenInstalls()
    {
        _build.serve(*_family);
        NimbUpdateProgress& progress = ElvaneApp::current().family().updates().progress();
        QStringList texts;
        QString title;
        // Collects the distinct texts in order, since changed can arrive again with the same text.
        // Signals sent while the dialog is inactive are skipped, so the closing one cannot replace
        // the title or the last text.
        connect(&progress, &NimbUpdateProgress::changed, this, [&] {
            if (progress.active()) {
                title = progress.title();
                if (texts.isEmpty() || texts.last() != progress.text())
                    texts << progress.text();
            }
        });
        QCOMPARE(finish(runNimbUpdate(this, *offer())), std::optional(true));
        QVERIFY(!progress.active());
        QCOMPARE(title, QStringLiteral("🔮 Elvane"));
        // The first text has no percent, because no fraction is known until the download reports
        // one.
        QCOMPARE(texts.first(), QStringLiteral("Downloading…"));
        QCOMPARE(texts.last(), QStringLiteral("Downloading…  100%"));
        // Unlike the start-up check, which waits for the app to close, a requested update installs
        // at once.
        QCOMPARE(_platform->started.size(), 1);
        QCOMPARE(_platform->endedWith, QList<int> { 0 });
    }

    void aFailedRequestedUpdateSaysSo()
    {
        tools::Answer failing;
        failing.status = 500;
        _build.serve(*_family, failing);
        QCOMPARE(finish(runNimbUpdate(this, *offer())), std::optional(false));
        QVERIFY(!ElvaneApp::current().family().updates().progress().active());
        // An answer with status 500 gets the same text as a lost connection, and it is shown only
        // once.
        QCOMPARE(_shown, QStringList { "Could not download — check your internet connection." });
        QVERIFY(_platform->started.isEmpty());
    }

    void aRequestedUpdateJoinsTheStartupDownload()
    {
        tools::Answer slow;
        slow.dribbleMs = 1;
        _build = OfferedBuild(16 * 1024);
        _build.serve(*_family, slow);
        QObject button;
        const auto check = start(asBool(nimbCheckForUpdates(&button)));
        QVERIFY(QTest::qWaitFor([&] { return requestsTo(_build.path) == 1; }, 10000));
        // The second caller gets its own result from the running download. The single request
        // counted below shows that the archive was not fetched twice.
        QCOMPARE(finish(runNimbUpdate(&button, *offer())), std::optional(true));
        QVERIFY(await(check));
        QCOMPARE(requestsTo(_build.path), 1);
    }
};

// Needs no window system: this main creates a QCoreApplication only. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNimbUpdate)
#include "test_nimb_update.moc"
