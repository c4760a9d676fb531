#include "main.h"

#include "elvane_app.h"
#include "engine/elvane_data.h"
#include "i18n/i18n.h"
#include "utils/assets.h"
#include "utils/font_warm_up.h"
#include "utils/icon_font.h"
#include "utils/preferences.h"
#include "utils/single_instance.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

namespace elvane {

namespace {

QStringList fontFallbacks()
{
#ifdef Q_OS_WIN
    // Windows' own faces first: Segoe UI for Latin, Nirmala UI for every Indian script. Where they
    // are missing (Wine, a trimmed Windows) Noto Sans, if the user installed it, comes before the
    // system's last resort, a serif face there; the other scripts find their Noto faces by the
    // font merging of the platform.
    return { QStringLiteral("Segoe UI"), QStringLiteral("Nirmala UI"), QStringLiteral("Noto Sans"),
        QStringLiteral("Segoe UI Emoji") };
#else
    // The colour emoji font comes before the symbol fonts that the system would pick,
    // so emoji inside texts are drawn in colour.
    return { QStringLiteral("Noto Sans"), QStringLiteral("Noto Color Emoji") };
#endif
}

constexpr int kStartupFailed = 2;

} // namespace

void prepareToolkit()
{
    QCoreApplication::setOrganizationName(QStringLiteral("TALVEN"));
    QCoreApplication::setApplicationName(QStringLiteral("Elvane"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    waitForFontConfiguration();
    registerIconFont();
    startReadingFontList(); // beside the window's creation
    QFont font = QGuiApplication::font();
    font.setFamilies(fontFallbacks());
    QGuiApplication::setFont(font);
}

void prepareEngine(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Qt.exit(code) in a view ends the app with that code.
    QObject::connect(&engine, &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit,
        Qt::QueuedConnection);
}

QCoro::Task<int> appMain(QQuickView& window, QStringList arguments)
{
    static ResourceAssets assets;
    // Claimed before the file is read: a second app on it would save its readings over ours.
    auto instance = co_await SingleInstance::claim(JsonFilePreferences::defaultPath());
    if (!instance)
        co_return 0; // the app that runs on these preferences has come to the front instead
    AppServices services = AppServices::desktop(arguments, std::move(instance));
    // The app lives as long as the application object, beyond the window and its engine.
    auto* app = new ElvaneApp(std::move(services), QCoreApplication::instance());
    co_return co_await appMain(window, *app, assets);
}

QCoro::Task<int> appMain(QQuickView& window, ElvaneApp& app, const AssetReader& assets)
{
    co_await initI18n(assets, &app.preferences());
    const auto loaded = co_await ElvaneData::load(assets);

    waitForFontList(); // the views are about to need fonts anyway
    prepareEngine(*window.engine());
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    window.setColor(QColor::fromRgba(0xFF070A12));
    if (!loaded.data) {
        window.setInitialProperties({ { QStringLiteral("message"), loaded.error } });
        window.setSource(QUrl(QStringLiteral("qrc:/Elvane/StartupError.qml")));
        if (window.status() != QQuickView::Ready)
            qCritical("Elvane cannot start: %s", qPrintable(loaded.error));
        co_return kStartupFailed;
    }

    app.initialise();
    // The user closes the window: the app's exit hook (an update to install) runs while the
    // window still exists. Both hosts close the window this way.
    // (By name: the signal's argument type is private to Qt Quick.)
    QObject::connect(&window, SIGNAL(closing(QQuickCloseEvent*)), &app, SLOT(requestExit()));
    window.setSource(QUrl(QStringLiteral("qrc:/Elvane/AppRoot.qml")));
    if (window.status() != QQuickView::Ready) {
        for (const auto& error : window.errors())
            qCritical("%s", qPrintable(error.toString()));
        co_return kStartupFailed;
    }
    co_return 0;
}

} // namespace elvane
