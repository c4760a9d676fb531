/*
 * Turns fixed colours into a dark or a light palette and hands them to the QML views. ThemeBridge
 * builds the dark palette once, in its constructor, and its getters read from that copy, which is
 * why its properties can be constant. QML does not construct the bridge: create() gives it the
 * instance the app already holds.
 */
#include "theme.h"

#include "elvane_app.h"
#include "utils/icon_font.h"

#include <QQmlEngine>

namespace elvane {

namespace {
constexpr QRgb kSeed = 0xFFE879F9;
}

QColor mixColor(const QColor& colour, const QColor& target, double amount)
{
    auto mix = [amount](int a, int b) { return int(std::lround(a + (b - a) * amount)); };
    return QColor(mix(colour.red(), target.red()), mix(colour.green(), target.green()),
        mix(colour.blue(), target.blue()), mix(colour.alpha(), target.alpha()));
}

HudTheme buildHudTheme(Brightness brightness)
{
    HudTheme theme;
    theme.brightness = brightness;
    const bool dark = brightness == Brightness::Dark;
    const QColor white = QColor::fromRgba(0xFFFFFFFF);
    theme.accent = dark ? QColor::fromRgba(kSeed) : mixColor(QColor::fromRgba(kSeed), Qt::black, 0.45);
    theme.onAccent = dark ? QColor::fromRgba(0xFF04070D) : white;
    theme.secondary = QColor::fromRgba(0xFF2DD4BF);
    theme.surface = dark ? QColor::fromRgba(0xFF0E1424) : white;
    theme.onSurface = dark ? QColor::fromRgba(0xFFE7ECFA) : QColor::fromRgba(0xFF0B1020);
    theme.muted = dark ? QColor::fromRgba(0xFF93A0BE) : QColor::fromRgba(0xFF55607A);
    theme.border = dark ? QColor::fromRgba(0xFF26324D) : QColor::fromRgba(0xFFD5DBEA);
    theme.surfaceHighest = dark ? QColor::fromRgba(0xFF172036) : QColor::fromRgba(0xFFE9EDF7);
    theme.scaffold = dark ? QColor::fromRgba(0xFF070A12) : QColor::fromRgba(0xFFF3F5FB);
    theme.bars = dark ? QColor::fromRgba(0xFF090D18) : white;
    theme.drawer = dark ? QColor::fromRgba(0xFF0A0F1C) : white;
    theme.input = dark ? QColor::fromRgba(0xFF111A2E) : QColor::fromRgba(0xFFF6F8FD);
    theme.chip = dark ? QColor::fromRgba(0xFF111A2E) : QColor::fromRgba(0xFFF1F4FB);
    theme.snackBar = dark ? QColor::fromRgba(0xFF111A2E) : QColor::fromRgba(0xFF1A2236);
    return theme;
}

ThemeBridge::ThemeBridge(QObject* parent)
    : QObject(parent)
    , _theme(buildHudTheme(Brightness::Dark))
{
}

ThemeBridge* ThemeBridge::create(QQmlEngine*, QJSEngine*)
{
    ThemeBridge* theme = &ElvaneApp::current().theme();
    // Without this the QML engine would take the singleton as its own and delete an object the app
    // still owns.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

QString ThemeBridge::iconFont()
{
    return iconFontFamily();
}

QString ThemeBridge::emojiFont()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Segoe UI Emoji");
#else
    return QStringLiteral("Noto Color Emoji");
#endif
}

QColor ThemeBridge::alpha(const QColor& colour, double opacity)
{
    QColor c = colour;
    // Scales the colour's own alpha instead of replacing it: 0.5 on a half-transparent colour
    // gives 0.25.
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * colour.alphaF()));
    return c;
}

} // namespace elvane
