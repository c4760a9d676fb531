// Writes PNG screenshots of the app's screens for looking at them: run it under a real
// X server (Xvfb) with the default OpenGL renderer, so the picture shows what a user sees.
//
//   elvane_shots --out DIR --lang CODE --size WxH [--zoom PERCENT] [SCENE...]

#include "elvane_app.h"
#include "engine/elvane.h"
#include "fakes.h"
#include "i18n/i18n.h"
#include "link/nimb_family.h"
#include "link/nimb_places.h"
#include "link/nimb_update.h"
#include "link/nimb_zoom.h"
#include "nimb_test_support.h"
#include "nimb_update_support.h"
#include "quick_support.h"
#include "screens/tarot_card.h"
#include "test_app.h"
#include "utils/messages.h"
#include "utils/preferences.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>
#include <string_view>

// Starts the app on a temporary profile and a local server, loads its QML into a window, then
// plays the named scenes one after another and saves a picture of the window after each. A scene
// drives the app as a user would, by finding items by object name and clicking or typing, or sets
// the app's state directly. The app, the server's answers and the random series live through the
// whole run, so a scene starts from what the one before it left, and some need an earlier one.
// Most failures end the run through qFatal; pictures already written stay.
Q_IMPORT_QML_PLUGIN(ElvanePlugin)

using namespace elvane;
using namespace elvane::testing;

namespace {

// Lets the scene settle: bindings, layout, animations and a few frames.
void settle(int ms = 900)
{
    // qWait keeps the event loop running, so animations, timers and network replies go on
    // meanwhile; a plain sleep would freeze them.
    QTest::qWait(ms);
}

// A picture for the placement scenes, drawn here so that nothing comes from the internet: a night
// sky in two colours with a moon and a few stars.
void drawPicture(const QString& path, QSize size, QColor top, QColor bottom)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 244, 214));
    const int moon = size.height() / 3;
    painter.drawEllipse(QPoint(size.width() * 3 / 4, size.height() / 3), moon / 2, moon / 2);
    // A second disc in the sky's top colour covers part of the moon and leaves a crescent. For
    // 1200 x 360 both have a radius of 60, the moon around (900, 120) and the cover around (924,
    // 105).
    painter.setBrush(top);
    painter.drawEllipse(
        QPoint(size.width() * 3 / 4 + moon / 5, size.height() / 3 - moon / 8), moon / 2, moon / 2);
    // The stars come from fixed arithmetic, not from random numbers, so the picture is the same in
    // each run. They stay in the upper two thirds: at 1200 x 360, star 5 lands at (485, 265 % 240
    // = 25).
    painter.setBrush(QColor(255, 255, 255, 200));
    for (int i = 0; i < 24; ++i)
        painter.drawEllipse(QPoint((i * 97) % size.width(), (i * 53) % (size.height() * 2 / 3)), 2, 2);
    // Finishes the painting before the image is read for saving.
    painter.end();
    image.save(path);
}

// The texts of the placement scenes, as the family server would send them for a language.
QString placeText(const QString& lang, const char* english)
{
    // The keys must match the text inside "${...}" in the scenes character for character; a
    // changed English text without its key here falls back to English.
    static const QHash<QString, QHash<QString, QString>> texts {
        { "hi",
            {
                { "Festival readings", "त्योहार की रीडिंग" },
                { "Ask one clear question at a time and read the answer slowly.",
                    "एक बार में एक साफ़ सवाल पूछें और जवाब धीरे से पढ़ें।" },
                { "Learn more", "और जानें" },
                { "Diwali special", "दिवाली विशेष" },
                { "Happy Diwali!", "दिवाली की शुभकामनाएँ!" },
                { "Join the circle", "मंडली से जुड़ें" },
                { "Share", "साझा करें" },
                { "Rate us", "रेटिंग दें" },
                { "How to ask a good question", "अच्छा सवाल कैसे पूछें" },
                { "The stars incline, they do not compel.", "तारे झुकाते हैं, बाँधते नहीं।" },
                { "An old saying", "एक पुरानी कहावत" },
                { "Tonight's sky over the ghats", "घाटों पर आज रात का आकाश" },
                { "More from TALVEN", "TALVEN से और" },
                { "Calendar", "पंचांग" },
                { "Festivals and tithis", "त्योहार और तिथियाँ" },
                { "Numbers", "अंक" },
                { "Names and dates", "नाम और तारीखें" },
                { "Notes", "नोट्स" },
                { "Lists that stay on your device", "सूचियाँ जो आपके डिवाइस पर रहती हैं" },
                { "A new moon reading", "अमावस्या की रीडिंग" },
                { "Draw three cards tonight and keep the reading in My readings.",
                    "आज रात तीन कार्ड निकालें और रीडिंग को मेरी रीडिंग में रखें।" },
                { "Draw now", "अभी निकालें" },
            } },
    };
    // An unlisted language gives an empty inner table, and both that and a missing text end in the
    // English default, so "en" needs no table.
    return texts.value(lang).value(QString::fromUtf8(english), QString::fromUtf8(english));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    prepareToolkit();

    QCommandLineParser parser;
    parser.addOption({ "out", "Folder for the PNG files.", "dir", "screenshots" });
    parser.addOption({ "lang", "Language code.", "code", "en" });
    parser.addOption({ "size", "Window size in logical pixels.", "WxH", "1280x720" });
    parser.addOption({ "tabs",
        "Walk the keyboard focus: after each scene, press Tab this many times, taking a picture "
        "after every press.",
        "count", "0" });
    parser.addOption({ "zoom",
        "Take every scene at this page zoom (a step from 100 to 200, as Ctrl+= gives); the files "
        "are then named with -zPERCENT at the end.",
        "percent", "100" });
    parser.addPositionalArgument("scenes", "Scenes to take (default: all).");
    parser.process(application);

    const QStringList size = parser.value("size").split('x');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    const QString lang = parser.value("lang");
    const QString out = parser.value("out");
    QDir().mkpath(out);

    QTemporaryDir profile;
    // The family's scenes run against a local family server that offers a newer build, on a
    // Windows system faked in a folder of their own.
    const bool family
        = std::any_of(parser.positionalArguments().cbegin(), parser.positionalArguments().cend(),
            [](const QString& scene) { return scene.startsWith("apps") || scene.startsWith("update"); });
    // The help scenes read the sample files the local family server serves.
    const bool help = std::any_of(parser.positionalArguments().cbegin(), parser.positionalArguments().cend(),
        [](const QString& scene) { return scene.startsWith("help"); });
    // Over https for the family's scenes: archives are downloaded from https addresses only.
    LocalFamily server(family, help ? QStringLiteral(NIMB_SAMPLE_DIR) : QString());
    if (!server.started)
        qFatal("the local family server did not start");
    // No placements until a scene sets some; their pictures are drawn here and served from the
    // server's own folder (not with the help samples), so nothing comes from the internet.
    const std::string placementsPath = "/api/v1/apps/placements";
    server.server->setAnswer(placementsPath, answerStatus(503));
    if (!help) {
        QDir().mkpath(server.folder.filePath("static"));
        drawPicture(server.folder.filePath("static/sky.png"), QSize(1200, 360), QColor(0x1E, 0x1B, 0x4B),
            QColor(0xC0, 0x26, 0xD3));
        drawPicture(server.folder.filePath("static/card1.png"), QSize(380, 300), QColor(0x0F, 0x3D, 0x3E),
            QColor(0x2D, 0xD4, 0xBF));
        drawPicture(server.folder.filePath("static/card2.png"), QSize(380, 300), QColor(0x3B, 0x07, 0x64),
            QColor(0xF5, 0x9E, 0x0B));
        drawPicture(server.folder.filePath("static/card3.png"), QSize(380, 300), QColor(0x11, 0x18, 0x27),
            QColor(0xE8, 0x79, 0xF9));
    }
    OfferedBuild offered;
    if (family)
        offered.serve(server);
    TestAppOptions options { .preferences
        = std::make_unique<JsonFilePreferences>(profile.filePath("preferences.json")),
        .initialise = true,
        .familyApi = server.makeApi() };
    if (family) {
        options.nimbPlatform = std::make_unique<FakeNimbPlatform>(profile.path());
        options.profilePath = profile.filePath("TALVEN/profile.json");
        options.contentFolder = profile.filePath("content");
        options.startupUpdateCheck = true;
        // A build made without the family's key; the key is the build's, so the whole run is.
        if (parser.positionalArguments().contains("apps-page-no-key"))
            options.updateKey = "no key";
    }
    TestApp testApp(std::move(options));
    ElvaneApp& app = testApp.app();
    setLang(lang);
    // Saved before the window is made, as a scale chosen in an earlier run.
    const int zoom = parser.value("zoom").toInt();
    if (std::find(NimbPageZoom::kSteps.begin(), NimbPageZoom::kSteps.end(), zoom)
        == NimbPageZoom::kSteps.end())
        qFatal("the page zoom is one of 100, 110, 125, 150, 175 and 200");
    app.preferences().setInteger(NimbPageZoom::kKey, zoom);

    QQuickView view;
    prepareEngine(*view.engine());
    view.setColor(QColor::fromRgba(0xFF070A12));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(width, height);
    view.setSource(QUrl("qrc:/Elvane/AppRoot.qml"));
    if (view.status() != QQuickView::Ready)
        qFatal("%s", qPrintable(view.errors().value(0).toString()));
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qFatal("the window was not shown");
    settle();

    auto find = [&](const QString& name) { return testing::findItem(view.contentItem(), name); };
    auto click = [&](const QString& name) {
        QQuickItem* item = find(name);
        if (!item)
            qFatal("no visible item %s", qPrintable(name));
        // Scrolled into sight first, as a user would: at a page zoom the item may lie below what
        // its page shows.
        for (QQuickItem* flickable = item->parentItem(); flickable; flickable = flickable->parentItem()) {
            if (!flickable->inherits("QQuickFlickable"))
                continue;
            const QRectF at = item->mapRectToItem(flickable, QRectF(0, 0, item->width(), item->height()));
            if (at.top() < 0 || at.bottom() > flickable->height()) {
                auto* content = flickable->property("contentItem").value<QQuickItem*>();
                const qreal middle = item->mapToItem(content, QPointF(0, item->height() / 2)).y();
                const qreal most = flickable->property("contentHeight").toReal() - flickable->height();
                flickable->setProperty(
                    "contentY", std::clamp(middle - flickable->height() / 2, 0.0, std::max(most, 0.0)));
                settle(300);
            }
            break;
        }
        testing::clickItem(&view, item);
        settle(700);
    };
    auto typeQuestion = [&](const QString& text) {
        QQuickItem* field = find("questionField");
        field->setProperty("text", text);
    };
    auto scrollTo = [&](qreal y) {
        // the visible section's page of cards
        for (auto* item : view.contentItem()->findChildren<QQuickItem*>()) {
            if (item->inherits("QQuickFlickable") && item->isVisible()
                && item->property("contentHeight").toReal() > item->height())
                item->setProperty(
                    "contentY", std::min(y, item->property("contentHeight").toReal() - item->height()));
        }
        settle(300);
    };
    // A fixed series of draws, so every language shows the same readings.
    int draw = 0;
    ScopedRandomSource fixed([&](int n) {
        draw = (draw * 1103515245 + 12345) & 0x7fffffff;
        return int((draw >> 16) % n);
    });

    // Shows `items` (with "{base}" for the local server and texts through placeText) as a
    // refresh that has just come in.
    auto placements = [&](QString items) {
        static const QRegularExpression text(QStringLiteral("\\$\\{([^}]*)\\}"));
        for (auto match = text.match(items); match.hasMatch(); match = text.match(items))
            items.replace(match.capturedStart(), match.capturedLength(),
                placeText(lang, match.captured(1).toUtf8().constData()));
        items.replace("{base}", server.base());
        // Two days, three hours and twenty minutes ahead, in India Standard Time to the minute.
        const QDateTime soon
            = QDateTime::currentDateTimeUtc().addSecs(19800 + 2 * 86400 + 3 * 3600 + 20 * 60 + 30);
        items.replace("{soon}", soon.toString(QStringLiteral("yyyy-MM-ddTHH:mm")));
        server.server->setAnswer(
            placementsPath, answerWith(QStringLiteral(R"({"ok":true,"items":%1})").arg(items).toStdString()));
        if (!finish(nimbPlaces().refresh("en")).value_or(false))
            qFatal("the placements did not arrive");
        settle(1500); // pictures load from the local server
    };
    auto key = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        // Shortcuts act only in the window that has the keyboard.
        view.requestActivate();
        if (!QTest::qWaitForWindowActive(&view))
            qFatal("the window did not get the keyboard");
        QTest::keyClick(&view, key, modifiers);
        settle(300);
    };
    const QString notice = R"({"id":"welcome","pos":"top","title":"${Festival readings}",
        "text":"${Ask one clear question at a time and read the answer slowly.}","label":"${Learn more}",
        "url":"https://talven.app/","bg1":"#4C1D95","bg2":"#BE185D","color":"#FFFFFF"})";
    const QString buttons = R"({"id":"links","pos":"top","type":"buttons","items":[
        {"label":"${Join the circle}","url":"https://talven.app/"},{"label":"${Share}","kind":"ghost","url":"https://talven.app/"},
        {"label":"${Rate us}","kind":"ghost","url":"https://talven.app/"}]})";
    const QString countdown = R"({"id":"diwali","pos":"bottom","type":"countdown","title":"${Diwali special}",
        "until":"{soon}","after":"${Happy Diwali!}","label":"${Learn more}","url":"https://talven.app/"})";
    const QString video
        = R"({"id":"video","pos":"bottom","type":"video","title":"${How to ask a good question}",
        "url":"https://talven.app/","bg1":"#0F766E","bg2":"#1E3A8A","color":"#nope"})";
    const QString quote = R"({"id":"quote","pos":"bottom","type":"quote",
        "text":"${The stars incline, they do not compel.}","by":"${An old saying}"})";
    const QString image = R"({"id":"sky","pos":"top","type":"image","src":"{base}/static/sky.png",
        "link":"https://talven.app/","alt":"${Tonight's sky over the ghats}","caption":"${Tonight's sky over the ghats}"})";
    const QString cards
        = R"({"id":"apps","pos":"bottom","type":"slider","title":"${More from TALVEN}","items":[
        {"title":"${Calendar}","text":"${Festivals and tithis}","icon":"🪔","url":"https://talven.app/"},
        {"title":"${Numbers}","text":"${Names and dates}","icon":"🔢","url":"https://talven.app/"},
        {"title":"${Notes}","text":"${Lists that stay on your device}","icon":"📝"},
        {"title":"${Calendar}","img":"{base}/static/card1.png","url":"https://talven.app/"}]})";

    auto shoot = [&](const QString& scene) {
        const QString file = QStringLiteral("%1/%2-%3-%4x%5%6.png")
                                 .arg(out, scene, lang)
                                 .arg(width)
                                 .arg(height)
                                 .arg(zoom == 100 ? QString() : QStringLiteral("-z%1").arg(zoom));
        if (!view.grabWindow().save(file))
            qFatal("cannot write %s", qPrintable(file));
        std::printf("%s\n", qPrintable(file));
    };

    QStringList scenes = parser.positionalArguments();
    if (scenes.isEmpty())
        scenes = { "history-empty", "tarot-before", "tarot-facedown", "tarot-revealed", "tarot-answer",
            "ramal-cast", "ramal-chart", "history", "reopened", "clear-dialog" };
    for (const QString& scene : scenes) {
        if (scene == "history-empty") {
            app.showSection(ElvaneApp::MyReadings);
        } else if (scene == "tarot-before") {
            app.showSection(ElvaneApp::Tarot);
        } else if (scene == "tarot-facedown") {
            app.showSection(ElvaneApp::Tarot);
            typeQuestion(QStringLiteral("Will the move go well?"));
            click("drawButton");
            scrollTo(260);
        } else if (scene == "tarot-revealed") {
            click("revealAllButton");
            settle(600);
            scrollTo(260);
        } else if (scene == "tarot-answer") {
            scrollTo(720);
        } else if (scene == "question") {
            // The question field focused, with its label floated and a question typed.
            app.showSection(ElvaneApp::Tarot);
            scrollTo(0);
            click("questionField");
            for (const char key : std::string_view("Will the move go well?"))
                QTest::keyClick(&view, key);
            settle(300);
        } else if (scene == "copied") {
            // The snack bar after copying the Tarot reading shown.
            app.showSection(ElvaneApp::Tarot);
            scrollTo(720);
            click("copyButton");
        } else if (scene == "tarot-drawn") {
            // Drawn with Enter in the question field: the page brings the cards and "Reveal all"
            // into sight by itself.
            app.showSection(ElvaneApp::Tarot);
            scrollTo(0);
            click("questionField");
            QTest::keyClick(&view, Qt::Key_Return);
        } else if (scene == "report-saved") {
            // The report made with Enter on its button at the bottom of the window: the Open /
            // Show in folder row comes into sight by itself.
            if (find("figureCardClose"))
                click("figureCardClose");
            app.showSection(ElvaneApp::Ramal);
            settle(300);
            if (!find("reportButton"))
                click("castButton");
            QQuickItem* button = find("reportButton");
            for (QQuickItem* page = button->parentItem(); page; page = page->parentItem()) {
                if (page->inherits("QQuickFlickable")) {
                    const qreal bottom
                        = button->mapToItem(page->childItems().value(0), QPointF(0, button->height())).y();
                    page->setProperty("contentY", bottom - page->height() + 4);
                    break;
                }
            }
            settle(300);
            button->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&view, Qt::Key_Return);
            if (!QTest::qWaitFor([&] { return find("reportMessage") != nullptr; }, 15000))
                qWarning("the report did not answer");
        } else if (scene == "ramal-cast") {
            app.showSection(ElvaneApp::Ramal);
            settle(300);
            typeQuestion(QStringLiteral("Will it rain?"));
            click("topic_Travel");
            click("castButton");
            scrollTo(230);
        } else if (scene == "ramal-chart") {
            scrollTo(900);
        } else if (scene == "report") {
            // Makes the shown Ramal reading's report (into ELVANE_REPORTS_DIR when set).
            if (find("figureCardClose"))
                click("figureCardClose");
            app.showSection(ElvaneApp::Ramal);
            scrollTo(5000);
            click("reportButton");
            if (!QTest::qWaitFor([&] { return find("reportMessage") != nullptr; }, 15000))
                qWarning("the report did not answer");
            scrollTo(5000);
        } else if (scene == "history") {
            app.showSection(ElvaneApp::MyReadings);
        } else if (scene == "reopened") {
            app.showSection(ElvaneApp::MyReadings);
            settle(300);
            click("readingRow0");
            settle(1200);
        } else if (scene == "clear-dialog") {
            if (find("backButton"))
                click("backButton");
            app.showSection(ElvaneApp::MyReadings);
            settle(300);
            click("clearAllButton");
        } else if (scene == "figure-card") {
            // The Judge's reading in its pop-up.
            app.showSection(ElvaneApp::Ramal);
            scrollTo(5000);
            click("judgeCell");
            settle(500);
        } else if (scene == "reading-menu") {
            // A saved reading's menu, opened with the Menu key on a focused row.
            if (find("figureCardClose"))
                click("figureCardClose");
            app.showSection(ElvaneApp::MyReadings);
            settle(300);
            find("readingRow0")->forceActiveFocus();
            QTest::keyClick(&view, Qt::Key_Menu);
        } else if (scene == "undo") {
            // The snack bar offering to undo a delete.
            QTest::keyClick(&view, Qt::Key_Escape);
            settle(300);
            app.showSection(ElvaneApp::MyReadings);
            find("readingRow0")->forceActiveFocus();
            QTest::keyClick(&view, Qt::Key_Delete);
        } else if (scene == "language-menu") {
            if (find("backButton"))
                click("backButton");
            app.showSection(ElvaneApp::Tarot);
            click("languageButton");
        } else if (scene.startsWith("notice-")) {
            // The notices at start about saved values found broken, unreadable or not savable.
            if (find("backButton"))
                click("backButton");
            app.messages().dismiss();
            app.showSection(ElvaneApp::Tarot);
            scrollTo(0);
            const QString path = "/home/asha/.local/share/TALVEN/Elvane/preferences.json";
            const QString text = scene == "notice-broken" ? ElvaneApp::startNotice(
                                     { PreferencesStart::SetAside, path, path + ".broken-20260101-093000" })
                : scene == "notice-unreadable"
                ? ElvaneApp::startNotice({ PreferencesStart::Unreadable, path, {} })
                : scene == "notice-unwritable"
                ? ElvaneApp::startNotice({ PreferencesStart::Unwritable, path, {} })
                : scene == "notice-in-use" ? ElvaneApp::startNotice({ PreferencesStart::InUse, path, {} })
                : scene == "notice-read-only"
                ? ElvaneApp::startNotice({ PreferencesStart::ReadOnlyFile, path, {} })
                : scene == "notice-save-failed"
                ? ElvaneApp::saveFailedNotice()
                : ElvaneApp::keptAsideNotice(path, History::kBackupKeyPrefix + "1767225600000");
            app.messages().show(text, QString(), {}, Messages::kUntilAnswered);
        } else if (scene == "apps-badge") {
            // The title bar's badge once the start-up check has found and downloaded the offer,
            // with its persistent "Restart now" message.
            for (int i = 0; i < 100 && !app.hasExitHook(); ++i)
                settle(100);
        } else if (scene == "apps-page") {
            if (find("backButton"))
                click("backButton");
            click("nimbAppsIcon");
            settle(1500);
        } else if (scene == "apps-page-profile") {
            if (find("backButton"))
                click("backButton");
            QDir().mkpath(profile.filePath("TALVEN"));
            QFile file(profile.filePath("TALVEN/profile.json"));
            if (file.open(QIODevice::WriteOnly))
                file.write(R"({"name":"Asha Verma","dob":"1990-04-01","mobile":"98100 00000"})");
            file.close();
            click("nimbAppsIcon");
            settle(1500);
        } else if (scene == "apps-page-no-key") {
            // The updates card of a build that can take no update, with a newer build on offer.
            if (find("backButton"))
                click("backButton");
            click("nimbAppsIcon");
            settle(1500);
        } else if (scene == "apps-page-uptodate") {
            if (find("backButton"))
                click("backButton");
            server.server->setAnswer("/static/nimb-apps.json", answerWith(OfferedBuild::registry(nullptr)));
            click("nimbAppsIcon");
            settle(1500);
        } else if (scene == "apps-page-checking" || scene == "apps-page-failed") {
            // The updates card while its check waits for a slow server, and after a server error.
            if (find("backButton"))
                click("backButton");
            tools::Answer answer = answerStatus(500);
            if (scene == "apps-page-checking") {
                answer = answerWith(OfferedBuild::registry(nullptr));
                answer.delayMs = 20000; // cut short when the server stops
            }
            server.server->setAnswer("/static/nimb-apps.json", answer);
            click("nimbAppsIcon");
            settle(1500);
        } else if (scene == "update-dialog") {
            NimbUpdateProgress& progress = app.family().updates().progress();
            progress.open(QStringLiteral("🔮 Elvane"));
            progress.setFraction(0.42);
            settle(600);
        } else if (scene == "help" || scene == "help-answer" || scene == "help-offline"
            || scene == "help-contact" || scene == "help-no-internet" || scene == "help-ticket-failed"
            || scene == "help-no-matches") {
            // The help page freshly opened: the server's topics, or the built-in ones when it
            // fails or cannot be reached; an answer with its source chip; the contact dialog
            // telling what is missing, or that the server refused the ticket; a search that
            // finds nothing.
            if (auto* dialog = view.rootObject()->findChild<QObject*>("contactDialog"))
                QMetaObject::invokeMethod(dialog, "close"); // left open by an earlier scene
            settle(400);
            if (find("backButton"))
                click("backButton");
            app.showSection(ElvaneApp::Tarot);
            server.server->setAnswer(
                "/api/v1/help/app/elvane", scene == "help-offline" ? answerStatus(503) : tools::Answer {});
            app.family().api().setBaseUrl(
                scene == "help-no-internet" ? QStringLiteral("http://127.0.0.1:1") : server.base());
            click("nimbHelpButton");
            settle(1200);
            if (scene == "help") {
                click("topicHead");
            } else if (scene == "help-answer") {
                find("nimb-help-ask")->setProperty("text", QStringLiteral("How do I cast a Ramal chart?"));
                click("askButton");
                settle(1200);
            } else if (scene == "help-contact") {
                scrollTo(5000);
                click("contactButton");
                find("contactName")->setProperty("text", QStringLiteral("Asha"));
                find("contactContact")->setProperty("text", QStringLiteral("98765 43210"));
                click("contactSend");
            } else if (scene == "help-ticket-failed") {
                server.server->setAnswer("/api/v1/help/ticket", answerWith(R"({"ok":true})", 500));
                scrollTo(5000);
                click("contactButton");
                find("contactName")->setProperty("text", QStringLiteral("Asha"));
                find("contactContact")->setProperty("text", QStringLiteral("98765 43210"));
                find("contactMessage")->setProperty("text", QStringLiteral("The Ramal chart does not open."));
                click("contactSend");
                settle(800);
            } else if (scene == "help-no-matches") {
                find("nimb-help-search")->setProperty("text", QStringLiteral("horoscope zzz"));
                settle(600);
            }
        } else if (scene == "places-top") {
            // A notice on its own gradient and a row of buttons above the pages.
            app.showSection(ElvaneApp::Tarot);
            placements("[" + notice + "," + buttons + "]");
        } else if (scene == "places-bottom") {
            // A countdown, a video and a quote below the pages.
            app.showSection(ElvaneApp::Tarot);
            placements("[" + countdown + "," + video + "," + quote + "]");
        } else if (scene == "places-media") {
            // A picture above the pages and a row of cards below them.
            app.showSection(ElvaneApp::Ramal);
            placements("[" + image + "," + cards + "]");
        } else if (scene == "places-popup") {
            // The first pop-up item, full-size over the dimmed app; the strip above stays.
            app.showSection(ElvaneApp::Tarot);
            placements(R"([{"id":"moon-text","pos":"popup","title":"${A new moon reading}",
                "text":"${Draw three cards tonight and keep the reading in My readings.}","label":"${Draw now}",
                "url":"https://talven.app/","bg1":"#312E81","bg2":"#831843"},)"
                + buttons + "]");
        } else if (scene == "places-popup-image") {
            app.showSection(ElvaneApp::Tarot);
            placements(R"([{"id":"moon","pos":"popup","type":"image","src":"{base}/static/sky.png",
                "caption":"${Tonight's sky over the ghats}"}])");
        } else if (scene == "places-popup-cards") {
            app.showSection(ElvaneApp::Tarot);
            placements("[" + QString(cards).replace(R"("pos":"bottom")", R"("pos":"popup")") + "]");
        } else if (scene == "zoom" || scene == "zoom-200") {
            // The page zoom by keys from 100 %: at 150 % and 200 %, laid out again to fit.
            placements("[]");
            app.showSection(ElvaneApp::Tarot);
            key(Qt::Key_0);
            for (int step = 0; step < (scene == "zoom" ? 3 : 5); ++step)
                key(Qt::Key_Equal);
        } else if (scene == "zoom-magnified") {
            // Magnified to 150 % with Ctrl + wheel on top of a page zoom of 125 %, with the pill
            // that takes the magnification back.
            placements("[]");
            app.showSection(ElvaneApp::Tarot);
            key(Qt::Key_0);
            key(Qt::Key_Equal);
            key(Qt::Key_Equal);
            const QPointF at(width / 2.0, height / 2.0);
            QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 281), Qt::NoButton,
                Qt::ControlModifier, Qt::NoScrollPhase, false); // 2 to the power 281/480: 1.5
            QGuiApplication::sendEvent(&view, &wheel);
        } else if (scene == "deck") {
            // The faces of the 22 Major Arcana, to check every emblem is drawn in colour.
            const QStringList names { "The Fool", "The Magician", "The High Priestess", "The Empress",
                "The Emperor", "The Hierophant", "The Lovers", "The Chariot", "Strength", "The Hermit",
                "Wheel of Fortune", "Justice", "The Hanged Man", "Death", "Temperance", "The Devil",
                "The Tower", "The Star", "The Moon", "The Sun", "Judgement", "The World", "Ace of Cups" };
            QVariantList faces;
            for (const QString& name : names)
                faces.append(QVariantMap { { "name", name }, { "emblem", cardEmblem(name) } });
            QQmlComponent deck(view.engine());
            deck.setData(R"qml(
                import QtQuick
                import Elvane
                Rectangle {
                    property var faces: []
                    color: Theme.scaffold
                    Flow {
                        anchors.fill: parent; anchors.margins: 10; spacing: 8
                        Repeater {
                            model: parent.parent.faces
                            delegate: TarotCard {
                                required property var modelData
                                name: modelData.name
                                emblem: modelData.emblem
                                revealed: true
                                cardWidth: 90
                            }
                        }
                    }
                })qml",
                QUrl("qrc:/Elvane/deck.qml"));
            auto* sheet = qobject_cast<QQuickItem*>(deck.createWithInitialProperties({ { "faces", faces } }));
            if (!sheet)
                qFatal("%s", qPrintable(deck.errorString()));
            sheet->setParentItem(view.contentItem());
            sheet->setSize(view.size());
            settle(1200);
        } else {
            qFatal("unknown scene %s", qPrintable(scene));
        }
        settle();
        shoot(scene);
        for (int tab = 1; tab <= parser.value("tabs").toInt(); ++tab) {
            key(Qt::Key_Tab, Qt::NoModifier);
            shoot(scene + "-tab" + QString::number(tab));
        }
        if (scene.startsWith("places-"))
            placements("[]");
        if (scene.startsWith("zoom")) {
            // back to the scale the scenes are taken at
            key(Qt::Key_0);
            while (find("nimb-page-zoom")->scale() * 100 < zoom - 0.5)
                key(Qt::Key_Equal);
        }
    }
    return 0;
}
