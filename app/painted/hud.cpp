/*
 * Draws a backdrop of a vertical gradient, two large glows and a grid of thin lines. The setters
 * go through setInputs(), which asks for a polish only when the painter says the change matters.
 * updatePolish() paints the gradient and glows into a reduced picture, and updatePaintNode()
 * stretches that over the item and lays the grid as rectangle nodes. The grid thus stays sharp
 * while the costly soft part is painted small.
 */
#include "hud.h"

#include "texture_node.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGRectangleNode>
#include <algorithm>
#include <cmath>

namespace elvane {

namespace {
// Replaces the colour's alpha rather than scaling it.
QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(opacity));
    return c;
}

QColor blend(const QColor& top, double opacity, const QColor& under)
{
    auto mix = [opacity](int a, int b) { return int(std::lround(b + (a - b) * opacity)); };
    return QColor(
        mix(top.red(), under.red()), mix(top.green(), under.green()), mix(top.blue(), under.blue()));
}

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

void _HudPainter::paintGlows(QPainter* painter, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    const bool dark = _inputs.dark;

    QLinearGradient base(0, 0, 0, h);
    base.setColorAt(0, _inputs.background);
    base.setColorAt(1, blend(_inputs.primary, dark ? 0.05 : 0.04, _inputs.background));
    painter->fillRect(QRectF(0, 0, w, h), base);

    // Sized by the longer side. In a 1000 by 600 item the first glow has radius 550 around (80,
    // 12), the second 495 around (950, 552).
    const double r = 0.55 * std::max(w, h);
    glow(painter, { 0.08 * w, 0.02 * h }, r, _inputs.primary, dark ? 0.16 : 0.07);
    glow(painter, { 0.95 * w, 0.92 * h }, 0.9 * r, _inputs.secondary, dark ? 0.12 : 0.05);
}

QColor _HudPainter::gridColour() const
{
    return _inputs.dark ? withOpacity(Qt::white, 0.035) : withOpacity(_inputs.primary, 0.05);
}

namespace {

constexpr int kGlowScale = 4; // the glows are painted at 1/4 of the size

// The glow picture and, above it, the grid lines.
class HudNode : public QSGNode {
public:
    HudNode()
    {
        appendChildNode(&glows);
        appendChildNode(&grid);
        // Both nodes are members, not heap objects, so the parent must not delete them as it does
        // ordinary children.
        glows.setFlag(OwnedByParent, false);
        grid.setFlag(OwnedByParent, false);
    }
    // Members are destroyed before the base class clears its child list, so they have to be taken
    // off it here.
    ~HudNode() override
    {
        // The members go with this node; the grid's lines go with the grid.
        removeChildNode(&glows);
        removeChildNode(&grid);
    }
    TextureNode glows;
    QSGNode grid;
};

} // namespace

HudBackground::HudBackground(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void HudBackground::setInputs(HudPainterInputs next)
{
    // Compares against the old inputs, so it must run before they are overwritten.
    const bool repaint = _HudPainter(next).shouldRepaint(_HudPainter(_inputs));
    _inputs = next;
    if (repaint) {
        emit inputsChanged();
        polish();
    }
}

// Like the other setters, changes one field in a copy, so that setInputs() can compare old and new
// as a whole.
void HudBackground::setPrimary(const QColor& c)
{
    auto n = _inputs;
    n.primary = c;
    setInputs(n);
}
void HudBackground::setSecondary(const QColor& c)
{
    auto n = _inputs;
    n.secondary = c;
    setInputs(n);
}
void HudBackground::setBackground(const QColor& c)
{
    auto n = _inputs;
    n.background = c;
    setInputs(n);
}
void HudBackground::setDark(bool dark)
{
    auto n = _inputs;
    n.dark = dark;
    setInputs(n);
}

void HudBackground::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the picture.
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void HudBackground::updatePolish()
{
    // An empty item keeps its last picture, but updatePaintNode() checks the size too and draws
    // nothing.
    if (width() <= 0 || height() <= 0)
        return;
    const QSize scaled(int(std::ceil(width() / kGlowScale)), int(std::ceil(height() / kGlowScale)));
    // The pixels start undefined and the format has no alpha; paintGlows() first fills the whole
    // area with the opaque gradient.
    QImage picture(scaled, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Lets paintGlows() work in item coordinates. The factors are per axis because of the
        // rounding up: a height of 601 gives 151 pixels, so the scale is 151/601 and not exactly
        // 1/4.
        painter.scale(scaled.width() / width(), scaled.height() / height());
        _HudPainter(_inputs).paintGlows(&painter, size());
    }
    _glows = picture;
    ++_paintCount;
    emit painted();
    update();
}

QSGNode* HudBackground::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (_glows.isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<HudNode*>(old);
    if (!node)
        node = new HudNode;
    node->glows.setImage(window(), _glows);
    node->glows.setPieceCount(window(), 1);
    node->glows.setPiece(0, boundingRect(), QRectF(QPointF(0, 0), QSizeF(_glows.size())));

    // One thin rectangle a line: vertical lines first, then horizontal ones.
    std::vector<QRectF> lines;
    for (double x = 0; x < width(); x += _HudPainter::kGridStep)
        lines.emplace_back(x, 0, 1, height());
    for (double y = 0; y < height(); y += _HudPainter::kGridStep)
        lines.emplace_back(0, y, width(), 1);
    const QColor colour = _HudPainter(_inputs).gridColour();
    // Line nodes are reused between frames; only the surplus is deleted or the shortfall created.
    // Removing a node from its parent leaves it to this code to delete.
    while (node->grid.childCount() > int(lines.size())) {
        QSGNode* extra = node->grid.lastChild();
        node->grid.removeChildNode(extra);
        delete extra;
    }
    while (node->grid.childCount() < int(lines.size()))
        node->grid.appendChildNode(window()->createRectangleNode());
    // The counts now match, so the index stays within `lines`. Each rectangle and colour is set
    // anew, because after a resize a node may stand for another line, even one in the other
    // direction.
    int index = 0;
    for (QSGNode* child = node->grid.firstChild(); child; child = child->nextSibling(), ++index) {
        auto* line = static_cast<QSGRectangleNode*>(child);
        line->setRect(lines[size_t(index)]);
        line->setColor(colour);
    }
    return node;
}

} // namespace elvane
