// The family apps page and button: what the page's state shows for the catalogue, the profile and
// the offers, that every step drops its result once the page has closed, and the views themselves
// in a window (the badge, opening and closing the page, the cards).

#include "nimb_test_support.h"
#include "nimb_update_support.h"

#include "i18n/i18n.h"
#include "link/nimb_apps_page.h"
#include "link/nimb_family.h"
#include "link/nimb_registry.h"
#include "link/nimb_update.h"
#include "quick_support.h"
#include "utils/messages.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include "test_app.h"

Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

namespace {

QStringList headings(const QList<NimbCatalogueRow>& rows)
{
    QStringList found;
    for (const auto& row : rows) {
        if (row.heading)
            found << row.title + " " + QString::number(row.count);
    }
    return found;
}

QStringList appIds(const QList<NimbCatalogueRow>& rows)
{
    QStringList found;
    for (const auto& row : rows) {
        if (!row.heading)
            found << row.appId;
    }
    return found;
}

} // namespace

class TestNimbAppsPage : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalFamily> _family;
    std::unique_ptr<QTemporaryDir> _temp;
    std::unique_ptr<TestApp> _app;
    OfferedBuild _build;

    QString profilePath() const { return _temp->filePath("TALVEN/profile.json"); }
    int registryRequests() const { return int(_family->server->requestsTo("/static/nimb-apps.json").size()); }

    // A page's state, started as the page starts it, whose notices are collected.
    struct Page {
        std::unique_ptr<NimbAppsPageModel> model = std::make_unique<NimbAppsPageModel>();
        QStringList notices;
        Page()
        {
            QObject::connect(model.get(), &NimbAppsPageModel::notice, model.get(),
                [this](const QString& text) { notices << text; });
            model->start();
        }
        bool settled() const { return model->loaded() && !model->checking(); }
    };

private slots:
    void init()
    {
        _family = std::make_unique<LocalFamily>(true); // archives come only over https
        QVERIFY(_family->started);
        _temp = std::make_unique<QTemporaryDir>();
        _app = std::make_unique<TestApp>(TestAppOptions { .familyApi = _family->makeApi(),
            .contentFolder = _temp->filePath("content"),
            .profilePath = profilePath(),
            .nimbPlatform = std::make_unique<FakeNimbPlatform>(_temp->path()),
            .startupUpdateCheck = true });
        _family->server->setAnswer("/static/nimb-apps.json", answerWith(OfferedBuild::registry(nullptr)));
    }

    void cleanup()
    {
        _app.reset();
        _family.reset();
        _temp.reset();
    }

    void catalogueListsTheOtherAppsBySection()
    {
        const auto rows = nimbCatalogueRows(builtInNimbApps());
        QVERIFY(!appIds(rows).contains("elvane"));
        QCOMPARE(appIds(rows).size(), 20);
        QCOMPARE(headings(rows),
            QStringList({ "General purpose apps 4", "Social & communication 4", "Business apps 4",
                "Specialised: Astrology & occult 5", "Specialised: Vaastu & home 3" }));
        QCOMPARE(rows[0].text, QStringLiteral("Everyday apps for everyone."));
        QCOMPARE(rows[1].title, QStringLiteral("TALVEN"));

        // A section whose apps are all missing from the catalogue is not shown at all; nor is
        // the one that holds only this app.
        const QList<NimbApp> few { builtInNimbApps()[6], builtInNimbApps()[1] };
        QCOMPARE(headings(nimbCatalogueRows(few)), QStringList { "General purpose apps 1" });

        setLang("hi");
        QCOMPARE(nimbCatalogueRows(few)[0].title, QStringLiteral("सामान्य उपयोग के ऐप"));
    }

    void chipsShowThePresentFieldsInOrder_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("none") << "{}" << QStringList();
        QTest::newRow("name and date of birth") << R"({"dob":"1990-04-01","name":"Asha","_by":"kalendo"})"
                                                << QStringList({ "Name: Asha", "Date of birth: 1990-04-01" });
        QTest::newRow("blank values") << R"({"name":"  ","mobile":"98"})" << QStringList({ "Mobile: 98" });
        QTest::newRow("markup stays text")
            << R"({"name":"<b>Asha</b>"})" << QStringList({ "Name: <b>Asha</b>" });
    }

    void chipsShowThePresentFieldsInOrder()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, chips);
        NimbProfile fields;
        const Json parsed = Json::parse(profile.toStdString());
        for (const auto& [key, value] : parsed.items())
            fields.insert(QString::fromStdString(key), textOf(value));
        QCOMPARE(nimbProfileChips(fields), chips);
    }

    void updatesCardWithoutAnOffer()
    {
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        QVERIFY(!page.model->hasSelfOffer());
        QCOMPARE(page.model->selfStatus(), QStringLiteral("Up to date"));
        QCOMPARE(page.model->selfEmoji(), QStringLiteral("🔮"));
        QVERIFY(page.model->allUpToDate());
        QCOMPARE(page.model->otherOffers()->count(), 0);
        QCOMPARE(nimbUpdateCount().toInt(), 0);
    }

    // "Up to date" is said only of a registry that came fresh from the server; a failed check
    // says so and is tried again with "Check again".
    void theCardSaysUpToDateOnlyAfterASuccessfulCheck_data()
    {
        QTest::addColumn<int>("status"); // the registry's status; -1: no server listens at all
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("failed");
        QTest::newRow("checked") << 0 << "Up to date" << false;
        QTest::newRow("server error") << 500 << "Could not check for updates" << true;
        QTest::newRow("not found") << 404 << "Could not check for updates" << true;
        QTest::newRow("no server") << -1 << "Could not check for updates" << true;
    }

    void theCardSaysUpToDateOnlyAfterASuccessfulCheck()
    {
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(bool, failed);
        const QString base = _family->base();
        if (status < 0)
            QVERIFY((*_app)->family().api().setBaseUrl(QStringLiteral("http://127.0.0.1:1")));
        else if (status > 0)
            _family->server->setAnswer("/static/nimb-apps.json", answerStatus(status));
        Page page;
        QCOMPARE(page.model->selfStatus(), QStringLiteral("Checking…"));
        QVERIFY(!page.model->allUpToDate());
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        QCOMPARE(page.model->selfStatus(), said);
        QCOMPARE(page.model->checkFailed(), failed);
        QCOMPARE(page.model->allUpToDate(), !failed);

        // Checking again once the server answers well mends the card.
        QVERIFY((*_app)->family().api().setBaseUrl(base));
        _family->server->setAnswer("/static/nimb-apps.json", answerWith(OfferedBuild::registry(nullptr)));
        page.model->check();
        QCOMPARE(page.model->selfStatus(), QStringLiteral("Checking…"));
        QVERIFY(QTest::qWaitFor([&] { return !page.model->checking(); }, 10000));
        QCOMPARE(page.model->selfStatus(), QStringLiteral("Up to date"));
        QVERIFY(!page.model->checkFailed());
        QVERIFY(page.model->allUpToDate());
    }

    // A build made without the family's key can take no update: the card says so, whether or
    // not the registry could be fetched, and never "Up to date" (nor offers "Check again"), even
    // with a newer build on offer.
    void aBuildWithoutTheKeySaysItOffersNoUpdates_data()
    {
        QTest::addColumn<int>("status"); // the registry's status; 0: the registry with an offer
        QTest::newRow("a newer build on offer") << 0;
        QTest::newRow("server error") << 500;
    }

    void aBuildWithoutTheKeySaysItOffersNoUpdates()
    {
        QFETCH(int, status);
        _app.reset();
        _app = std::make_unique<TestApp>(TestAppOptions { .familyApi = _family->makeApi(),
            .contentFolder = _temp->filePath("content"),
            .profilePath = profilePath(),
            .nimbPlatform = std::make_unique<FakeNimbPlatform>(_temp->path()),
            .updateKey = "no key" });
        if (status == 0)
            _build.serve(*_family);
        else
            _family->server->setAnswer("/static/nimb-apps.json", answerStatus(status));
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        QCOMPARE(page.model->selfStatus(), QStringLiteral("This version offers no updates"));
        QVERIFY(page.model->offersNoUpdates());
        QVERIFY(!page.model->hasSelfOffer());
        QVERIFY(!page.model->allUpToDate());
        QCOMPARE(nimbUpdateCount().toInt(), 0);
        QCOMPARE(int(_family->server->requestsTo(_build.path).size()), 0);
        setLang("ta");
        QCOMPARE(page.model->selfStatus(), QStringLiteral("இந்தப் பதிப்புக்குப் புதுப்பிப்புகள் வழங்கப்படுவதில்லை"));
        setLang("kok"); // a language the family's texts leave to the app's own
        QCOMPARE(page.model->selfStatus(), QStringLiteral("ह्या आवृत्तेखातीर अपडेट उपलब्ध नात"));
    }

    void updatesCardWithAnOffer()
    {
        _build.serve(*_family);
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        QVERIFY(page.model->hasSelfOffer());
        QCOMPARE(page.model->selfStatus(), QStringLiteral("Released ") + nimbBuildDate(_build.build));
        QVERIFY(!page.model->allUpToDate());
        QCOMPARE(nimbUpdateCount().toInt(), 1);
    }

    void whileCheckingTheCardSaysNothingOfBeingUpToDate()
    {
        tools::Answer late = answerWith(OfferedBuild::registry(nullptr));
        late.delayMs = 1500;
        _family->server->setAnswer("/static/nimb-apps.json", late);
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.model->loaded(); }, 10000));
        QVERIFY(page.model->checking());
        QVERIFY(!page.model->allUpToDate());
        QVERIFY(QTest::qWaitFor([&] { return !page.model->checking(); }, 10000));
        QVERIFY(page.model->allUpToDate());
    }

    // Each check refetches the registry; coming back to the app while one runs adds none.
    void checksRefetchAndNeverRunTwiceAtOnce()
    {
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        const int before = registryRequests();
        tools::Answer late = answerWith(OfferedBuild::registry(nullptr));
        late.delayMs = 800;
        _family->server->setAnswer("/static/nimb-apps.json", late);
        page.model->check();
        QVERIFY(page.model->checking());
        page.model->resumed();
        QVERIFY(QTest::qWaitFor([&] { return !page.model->checking(); }, 10000));
        QCOMPARE(registryRequests(), before + 1);
        page.model->resumed();
        QVERIFY(QTest::qWaitFor(
            [&] { return registryRequests() == before + 2 && !page.model->checking(); }, 10000));
    }

    void aClosedPageDropsItsCheck()
    {
        tools::Answer late;
        late.body = OfferedBuild::registry(_build.windows(*_family));
        late.delayMs = 800;
        _family->server->setAnswer("/static/nimb-apps.json", late);
        nimbUpdateCount().setValue(7);
        auto page = std::make_unique<Page>();
        QVERIFY(QTest::qWaitFor([&] { return page->model->checking(); }, 10000));
        page.reset();
        // Both fetches (the first catalogue load's and the check's forced one) still end and
        // apply their registry, with no page left to tell.
        QVERIFY(QTest::qWaitFor([&] { return nimbRegistryVersion().toInt() == 2; }, 10000));
        QCOMPARE(nimbUpdateCount().toInt(), 7);
    }

    void aFailingCheckLeavesTheCheckingStateAndKeepsTheOffer()
    {
        _build.serve(*_family);
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        QVERIFY(page.model->hasSelfOffer());
        Json broken = _build.windows(*_family);
        broken["size"] = "big";
        _family->server->setAnswer("/static/nimb-apps.json", answerWith(OfferedBuild::registry(broken)));
        const int before = registryRequests();
        page.model->check();
        QVERIFY(
            QTest::qWaitFor([&] { return registryRequests() > before && !page.model->checking(); }, 10000));
        QVERIFY(page.model->hasSelfOffer());
        QVERIFY(page.model->checkFailed());
        QVERIFY(!page.model->allUpToDate());
    }

    void connectSharesTheProfile_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("canConnect");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("empty") << QByteArray() << false << QStringList();
        QTest::newRow("name and date of birth")
            << QByteArray(R"({"name":"Asha","dob":"1990-04-01","_at":"1","_by":"kalendo"})") << true
            << QStringList({ "Name: Asha", "Date of birth: 1990-04-01" });
    }

    void connectSharesTheProfile()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, canConnect);
        QFETCH(QStringList, chips);
        if (!profile.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(profilePath()).absolutePath()));
            writeFile(profilePath(), profile);
        }
        Page page;
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000));
        QCOMPARE(page.model->profileChips(), chips);
        QCOMPARE(page.model->canConnect(), canConnect);
        if (!canConnect)
            return;
        page.model->connectApps();
        QVERIFY(QTest::qWaitFor([&] { return !page.notices.isEmpty(); }, 10000));
        QCOMPARE(page.notices, QStringList { "Connected — your other TALVEN apps now have these details." });
        QVERIFY(readFile(profilePath()).contains("\"_by\":\"elvane\""));
        QVERIFY(!page.model->connecting());
    }

    void aShareThatFailsSaysThereIsNoOtherApp()
    {
        writeFile(_temp->filePath("TALVEN"), "a file where the folder should be");
        setNimbProfileOf([] { return NimbProfile { { "name", "Asha" } }; }); // this app's own details
        Page withOwn;
        QVERIFY(QTest::qWaitFor([&] { return withOwn.settled(); }, 10000));
        QCOMPARE(withOwn.model->profileChips(), QStringList { "Name: Asha" });
        withOwn.model->connectApps();
        QVERIFY(QTest::qWaitFor([&] { return !withOwn.notices.isEmpty(); }, 10000));
        QCOMPARE(withOwn.notices, QStringList { "No other TALVEN app to connect yet." });
    }

    void aTileThatCannotOpenSaysSo_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("launcher failed") << false;
    }

    void aTileThatCannotOpenSaysSo()
    {
        QFETCH(bool, opens);
        _app->launcher().answer = opens;
        Page page;
        page.model->openApp("kalendo");
        QTRY_COMPARE(_app->launcher().opened.size(), 1);
        QCOMPARE(_app->launcher().opened[0].path(), QStringLiteral("/static/kalendo/"));
        QCOMPARE(page.notices, opens ? QStringList() : QStringList { "Could not open it." });
        QVERIFY(QTest::qWaitFor([&] { return page.settled(); }, 10000)); // no work outlives the app
    }

    // The views in a window: the badge follows the count, the apps icon opens the page with its
    // cards, and Escape closes it.
    void buttonAndPageInAWindow()
    {
        _build.serve(*_family);
        auto view = openAppWindow(QSize(1280, 800));
        QVERIFY2(view->status() == QQuickView::Ready, qPrintable(view->errors().value(0).toString()));
        const auto find = [&](const char* name) { return findItem(view->contentItem(), name); };
        // The help button comes first in the apps button.
        QQuickItem* help = findItem(view->contentItem(), "nimbHelpButton");
        QVERIFY(help);
        QCOMPARE(help->parentItem()->objectName(), QStringLiteral("nimbAppsButton"));

        // The start-up check runs after the first frame and finds the offer.
        QTRY_VERIFY_WITH_TIMEOUT(find("nimbUpdateBadge"), 10000);
        QCOMPARE(find("nimbUpdateBadgeText")->property("text").toString(), QStringLiteral("1"));
        QCOMPARE(nimbUpdateCount().toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(ElvaneApp::current().hasExitHook(), 10000); // downloaded

        clickItem(view.get(), find("nimbAppsIcon"));
        QTRY_VERIFY_WITH_TIMEOUT(find("nimbAppsPage"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(find("appTile_kalendo"), 10000);
        QCOMPARE(find("nimbAppsTitle")->property("text").toString(), QStringLiteral("TALVEN apps"));
        QTRY_VERIFY_WITH_TIMEOUT(find("updateButton"), 10000);
        QVERIFY(!find("allUpToDate"));
        QVERIFY(find("nothingToShare"));
        QVERIFY(!find("connectButton")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(find("checkAgainButton"), 10000); // the page's check has ended

        // The keyboard reaches every app of the catalogue, and Enter opens it.
        QQuickItem* tile = find("appTile_kalendo");
        QTRY_VERIFY(!find("nimbAppsIcon")); // the page has slid over the shell
        for (int i = 0; i < 10 && !tile->hasActiveFocus(); ++i)
            QTest::keyClick(view.get(), Qt::Key_Tab);
        QVERIFY(tile->hasActiveFocus());
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_COMPARE(_app->launcher().opened.size(), 1);
        QCOMPARE(_app->launcher().opened[0].path(), QStringLiteral("/static/kalendo/"));

        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!find("nimbAppsPage"));
        QVERIFY(find("nimbAppsIcon"));
    }

    // The help and apps buttons ring their focus like every control and open their pages with
    // Enter; Tab walks the catalogue to its end, and the tile holding the focus is in sight.
    void buttonsAndCatalogueByKeyboard()
    {
        auto view = openAppWindow(QSize(600, 420));
        QVERIFY(view->status() == QQuickView::Ready);
        const auto find = [&](const QString& name) { return findItem(view->contentItem(), name); };
        const auto ringShown = [](QQuickItem* control) {
            for (auto* child : control->childItems()) {
                if (QString(child->metaObject()->className()).startsWith("FocusRing"))
                    return child->isVisible();
            }
            return false;
        };
        QQuickItem* help = find("nimbHelpButton");
        QQuickItem* apps = find("nimbAppsIcon");
        QVERIFY(help && apps);
        help->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(ringShown(help));
        QVERIFY(!ringShown(apps));
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QTRY_VERIFY(apps->hasActiveFocus());
        QVERIFY(ringShown(apps));
        QVERIFY(!ringShown(help));
        QTest::keyClick(view.get(), Qt::Key_Enter); // the keypad's
        QTRY_VERIFY_WITH_TIMEOUT(find("nimbAppsPage"), 5000);
        QTRY_VERIFY(!find("nimbAppsIcon"));

        const auto rows = nimbCatalogueRows(nimbApps());
        const QString last = QStringLiteral("appTile_") + rows.last().appId;
        QTRY_VERIFY_WITH_TIMEOUT(find(last), 10000);
        QQuickItem* list = find("nimbAppsList");
        QQuickItem* tile = find(last);
        for (int i = 0; i < 60 && !tile->hasActiveFocus(); ++i)
            QTest::keyClick(view.get(), Qt::Key_Tab);
        QVERIFY(tile->hasActiveFocus());
        const QRectF seen = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        QTRY_VERIFY(seen.contains(tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()))));
        QVERIFY(list->property("contentY").toReal() > 0);

        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(find("nimbHelpButton"));
        find("nimbHelpButton")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(find("nimbHelpPage"), 5000);
    }

    void theUpdateDialogKeepsTheKeyboard()
    {
        auto view = openAppWindow(QSize(1280, 800));
        QVERIFY(view->status() == QQuickView::Ready);
        const auto find = [&](const char* name) { return findItem(view->contentItem(), name); };
        ElvaneApp& app = _app->app();
        QQuickItem* field = find("questionField");
        clickItem(view.get(), field);
        QTRY_VERIFY(field->hasActiveFocus());

        NimbUpdateProgress& progress = app.family().updates().progress();
        progress.open(QStringLiteral("Elvane"));
        QTRY_VERIFY(find("nimbUpdateTitle"));
        QVERIFY(!field->hasActiveFocus());
        // Nothing beneath the dialog takes a key: not the focus chain, Enter or a shortcut.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(view.get(), Qt::Key_Tab);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTest::keyClick(view.get(), Qt::Key_2, Qt::ControlModifier);
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QVERIFY(find("nimbUpdateTitle"));
        QCOMPARE(app.section(), ElvaneApp::Tarot);
        QCOMPARE(app.history()->count(), 0);
        QQuickItem* focused = view->activeFocusItem();
        QVERIFY(focused);
        for (QQuickItem* item = focused; item; item = item->parentItem())
            QVERIFY2(item->objectName() != QLatin1String("pages"), qPrintable(focused->objectName()));

        progress.close();
        QTRY_VERIFY(!find("nimbUpdateTitle"));
    }

    void badgeHidesWithoutPendingUpdates()
    {
        auto view = openAppWindow(QSize(600, 900));
        QVERIFY(view->status() == QQuickView::Ready);
        // The start-up check has fetched the catalogue, found no offer and set the count.
        QTRY_VERIFY_WITH_TIMEOUT(nimbRegistryVersion().toInt() > 0, 10000);
        QVERIFY(!findItem(view->contentItem(), "nimbUpdateBadge"));
        nimbUpdateCount().setValue(2);
        QTRY_VERIFY(findItem(view->contentItem(), "nimbUpdateBadge"));
    }
};

QTEST_MAIN(TestNimbAppsPage)
#include "test_nimb_apps_page.moc"
