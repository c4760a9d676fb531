/*
 * Paints a still backdrop of a vertical colour wash, two soft glows near opposite corners and a
 * faint grid, from a few colours and a dark flag. Each setter copies the stored inputs, changes
 * one value and goes through setInputs, which decides whether to notify and schedule a repaint.
 */
#include "hud.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace elvane {

namespace {
    QColor withOpacity(QColor c, double opacity)
    {
        c.setAlphaF(float(opacity));
        return c;
    }

    // Mixes channel by channel into a colour with full alpha: 0 at opacity 0.05 over 200 gives
    // 190.
    QColor blend(const QColor& top, double opacity, const QColor& under)
    {
        auto mix = [opacity](int a, int b) { return int(std::lround(b + (a - b) * opacity)); };
        return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
    }

    // Both stops share the colour and differ only in alpha, so the disc fades out without a rim.
    // The painter is left without a pen, so lines drawn afterwards need their own.
    void glow(QPainter* painter, QPointF centre, double radius, const QColor& colour, double opacity)
    {
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, withOpacity(colour, opacity));
        gradient.setColorAt(1, withOpacity(colour, 0));
        painter->setPen(Qt::NoPen);
        painter->setBrush(gradient);
        painter->drawEllipse(centre, radius, radius);
    }
} // namespace

void _HudPainter::paint(QPainter* painter, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    const bool dark = _inputs.dark;

    QLinearGradient base(0, 0, 0, h);
    base.setColorAt(0, _inputs.background);
    base.setColorAt(1, blend(_inputs.primary, dark ? 0.05 : 0.04, _inputs.background));
    painter->fillRect(QRectF(0, 0, w, h), base);

    // The radius follows the longer side: 1280 by 720 gives 704, and 633.6 for the second glow.
    const double r = 0.55 * std::max(w, h);
    glow(painter, { 0.08 * w, 0.02 * h }, r, _inputs.primary, dark ? 0.16 : 0.07);
    glow(painter, { 0.95 * w, 0.92 * h }, 0.9 * r, _inputs.secondary, dark ? 0.12 : 0.05);

    painter->setPen(QPen(dark ? withOpacity(Qt::white, 0.035) : withOpacity(_inputs.primary, 0.05), 1));
    for (double x = 0; x < w; x += 36)
        painter->drawLine(QPointF(x, 0), QPointF(x, h));
    for (double y = 0; y < h; y += 36)
        painter->drawLine(QPointF(0, y), QPointF(w, y));
}

HudBackground::HudBackground(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
}

void HudBackground::setInputs(HudPainterInputs next)
{
    // Compare before storing, or the new inputs would be measured against themselves.
    const bool repaint = _HudPainter(next).shouldRepaint(_HudPainter(_inputs));
    _inputs = next;
    if (repaint) {
        emit inputsChanged();
        update();
    }
}

void HudBackground::setPrimary(const QColor& c) { auto n = _inputs; n.primary = c; setInputs(n); }
void HudBackground::setSecondary(const QColor& c) { auto n = _inputs; n.secondary = c; setInputs(n); }
void HudBackground::setBackground(const QColor& c) { auto n = _inputs; n.background = c; setInputs(n); }
void HudBackground::setDark(bool dark) { auto n = _inputs; n.dark = dark; setInputs(n); }

void HudBackground::paint(QPainter* painter)
{
    // Without antialiasing the one-unit grid lines stay crisp.
    painter->setRenderHint(QPainter::Antialiasing, false);
    _HudPainter(_inputs).paint(painter, size());
    ++_paintCount;
    emit painted();
}

} // namespace elvane
