/*
 * Draws rows of glowing dots, centred in the item. The setters skip an unchanged value; otherwise
 * they store it, refresh the implicit size where the layout depends on it, ask for a repaint and
 * signal. The spacing factors 0.2, 1.9 and 1.56 stand both in extent() and in paint(), so they
 * must change together.
 */
#include "art.h"

#include <QPainter>
#include <QRadialGradient>

namespace elvane {

namespace {
// A negative row counts as no dots, for measuring and painting alike.
int dotsIn(int row)
{
    return std::max(0, row);
}
constexpr qreal kGlow = 6; // room around the figure for the dots' glow
} // namespace

FigureDots::FigureDots(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    updateExtent();
}

// For rows 1, 2, 1, 2 at size 26, d is 5.2, so the extent is 19.76 by 32.45.
QSizeF FigureDots::extent(const QList<int>& rows, qreal size)
{
    const qreal d = 0.2 * size;
    int widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, dotsIn(row));
    return { widest * 1.9 * d, rows.size() * 1.56 * d };
}

void FigureDots::updateExtent()
{
    const QSizeF size = extent(_rows, _size);
    setImplicitSize(size.width() + 2 * kGlow, size.height() + 2 * kGlow);
}

void FigureDots::setRows(const QList<int>& rows)
{
    if (rows == _rows)
        return;
    _rows = rows;
    updateExtent();
    update();
    emit rowsChanged();
}

void FigureDots::setDotSize(qreal size)
{
    if (qFuzzyCompare(size, _size))
        return;
    _size = size;
    updateExtent();
    update();
    emit sizeChanged();
}

void FigureDots::setColor(const QColor& color)
{
    if (color == _color)
        return;
    _color = color;
    update();
    emit colorChanged();
}

void FigureDots::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal d = 0.2 * _size;
    const qreal lineHeight = 1.56 * d;
    const qreal top = (height() - _rows.size() * lineHeight) / 2;
    QColor halo = _color;
    halo.setAlphaF(0.6f);
    // The same colour at zero alpha, so the glow fades without changing hue.
    QColor clear = _color;
    clear.setAlphaF(0);
    for (int line = 0; line < _rows.size(); ++line) {
        const int dots = dotsIn(_rows[line]);
        const qreal lineWidth = dots * 1.9 * d;
        const qreal cy = top + line * lineHeight + lineHeight / 2;
        for (int i = 0; i < dots; ++i) {
            // Half a gap (0.45·d) lies on each side of a dot, which keeps the line centred.
            const QPointF centre((width() - lineWidth) / 2 + 0.45 * d + i * 1.9 * d + d / 2, cy);
            // The halo ends half way to the next dot, so the two dots of a row stay apart.
            const qreal glowRadius = d / 2 + std::min(kGlow, 0.45 * d);
            QRadialGradient glow(centre, glowRadius);
            // The halo stays even up to the dot's edge and fades only beyond it.
            glow.setColorAt(d / 2 / glowRadius, halo);
            glow.setColorAt(1, clear);
            painter->setPen(Qt::NoPen);
            painter->setBrush(glow);
            painter->drawEllipse(centre, glowRadius, glowRadius);
            painter->setBrush(_color);
            painter->drawEllipse(centre, d / 2, d / 2);
        }
    }
}

} // namespace elvane
