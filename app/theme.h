#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace elvane {

enum class Brightness { Light, Dark };

// The palette roles of the HUD look for one brightness.
struct HudTheme {
    Brightness brightness = Brightness::Dark;
    QColor accent; // the primary colour
    QColor onAccent;
    QColor secondary;
    QColor surface;
    QColor onSurface;
    QColor muted; // on-surface variant
    QColor border; // outline and outline variant
    QColor surfaceHighest; // highest surface container
    QColor scaffold; // page background
    QColor bars; // title bar, side rail, bottom bar
    QColor drawer;
    QColor input; // filled inputs
    QColor chip;
    QColor snackBar;

    bool isDark() const { return brightness == Brightness::Dark; }
};

HudTheme buildHudTheme(Brightness brightness);

// `colour` mixed `amount` (0 to 1) toward `target`, channel by channel.
QColor mixColor(const QColor& colour, const QColor& target, double amount);

// The theme the views are styled with. The app always shows the dark theme, whatever the
// system's setting; the light one is built for completeness and for tests.
class ThemeBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor onAccent READ onAccent CONSTANT)
    Q_PROPERTY(QColor secondary READ secondary CONSTANT)
    Q_PROPERTY(QColor surface READ surface CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)
    Q_PROPERTY(QColor muted READ muted CONSTANT)
    Q_PROPERTY(QColor border READ border CONSTANT)
    Q_PROPERTY(QColor surfaceHighest READ surfaceHighest CONSTANT)
    Q_PROPERTY(QColor scaffold READ scaffold CONSTANT)
    Q_PROPERTY(QColor bars READ bars CONSTANT)
    Q_PROPERTY(QColor input READ input CONSTANT)
    Q_PROPERTY(QColor chip READ chip CONSTANT)
    Q_PROPERTY(QColor snackBar READ snackBar CONSTANT)
    // The fixed colours of the reading pieces.
    Q_PROPERTY(QColor teal READ teal CONSTANT)
    Q_PROPERTY(QColor gold READ gold CONSTANT)
    Q_PROPERTY(QColor amber READ amber CONSTANT)
    Q_PROPERTY(QColor rose READ rose CONSTANT)
    Q_PROPERTY(QString iconFont READ iconFont CONSTANT)
    Q_PROPERTY(QString emojiFont READ emojiFont CONSTANT)

public:
    // Not default-constructible, so that QML takes the app's own through create().
    explicit ThemeBridge(QObject* parent);
    // QML's handle on the app's theme; the app keeps ownership.
    static ThemeBridge* create(QQmlEngine*, QJSEngine*);

    bool dark() const { return _theme.isDark(); }
    QColor accent() const { return _theme.accent; }
    QColor onAccent() const { return _theme.onAccent; }
    QColor secondary() const { return _theme.secondary; }
    QColor surface() const { return _theme.surface; }
    QColor onSurface() const { return _theme.onSurface; }
    QColor muted() const { return _theme.muted; }
    QColor border() const { return _theme.border; }
    QColor surfaceHighest() const { return _theme.surfaceHighest; }
    QColor scaffold() const { return _theme.scaffold; }
    QColor bars() const { return _theme.bars; }
    QColor input() const { return _theme.input; }
    QColor chip() const { return _theme.chip; }
    QColor snackBar() const { return _theme.snackBar; }
    static QColor accentColour() { return QColor::fromRgba(0xFFE879F9); }
    static QColor teal() { return QColor::fromRgba(0xFF2DD4BF); }
    static QColor gold() { return QColor::fromRgba(0xFFFBBF24); }
    static QColor amber() { return QColor::fromRgba(0xFFFFB23F); }
    static QColor green() { return QColor::fromRgba(0xFF2BF0A0); }
    static QColor rose() { return QColor::fromRgba(0xFFFF4D6D); }
    static QString iconFont();
    static QString emojiFont();

    // The colour at the given opacity (0 to 1), for views that tint borders and fills.
    Q_INVOKABLE static QColor alpha(const QColor& colour, double opacity);

private:
    HudTheme _theme;
};

} // namespace elvane
