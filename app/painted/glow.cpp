/*
 * Turns a change of look or size into a blurred image and puts it on screen. A change calls
 * polish(), updatePolish() makes the image, and updatePaintNode() hands it to a texture node.
 * makeImage() also stores the margins and the nine-patch choice that placePieces() reads, so the
 * two must agree on the same image.
 */
#include "glow.h"

#include "glow_images.h"
#include "texture_node.h"

#include <QQuickWindow>
#include <algorithm>

namespace elvane {

GlowImageItem::GlowImageItem(Follows follows, QQuickItem* parent)
    : QQuickItem(parent)
    , _follows(follows)
{
    // Without this flag the scene graph would not call updatePaintNode().
    setFlag(ItemHasContents);
}

void GlowImageItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    const bool followed = _follows == Follows::Size ? newGeometry.size() != oldGeometry.size()
                                                    : newGeometry.width() != oldGeometry.width();
    if (followed)
        polish();
}

void GlowImageItem::updatePolish()
{
    _image = makeImage();
    update();
}

QSGNode* GlowImageItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // With nothing to draw, the old node is deleted here, since returning null hands its disposal
    // to the item.
    if (_image.isNull()) {
        delete old;
        return nullptr;
    }
    auto* node = static_cast<TextureNode*>(old);
    if (!node)
        node = new TextureNode;
    node->setImage(window(), _image);
    placePieces(node, _image.size());
    return node;
}

BoxGlow::BoxGlow(QQuickItem* parent)
    : GlowImageItem(Follows::Size, parent)
{
}

QImage BoxGlow::makeImage()
{
    const auto looks = shadows();
    const ShadowReach reach = shadowReach(looks, _radius);
    _outside = reach.outside;
    _border = reach.outside + reach.inside;
    const bool visible
        = std::any_of(looks.begin(), looks.end(), [](const BoxShadow& s) { return s.colour.alpha() > 0; });
    if (!visible || width() <= 0 || height() <= 0)
        return {};
    // The nine-patch needs room for both corners and a one-pixel middle. With radius 8 and one
    // shadow of blur 10 and spread 0, inside is 27 and side 55: a 200 by 60 box is stretched, a
    // 200 by 40 box gets its own image.
    const int side = 2 * reach.inside + 1;
    _ninePatch = width() >= side && height() >= side;
    return _ninePatch ? boxShadowNinePatch(looks, _radius) : boxShadowImage(looks, _radius, size());
}

void BoxGlow::placePieces(TextureNode* node, const QSize& imageSize) const
{
    const QRectF target = boundingRect().adjusted(-_outside, -_outside, _outside, _outside);
    if (_ninePatch) {
        setNinePatch(node, window(), imageSize, _border, target);
    } else {
        // This image was made for the present size, so it is laid down pixel for pixel,
        // unstretched.
        node->setPieceCount(window(), 1);
        node->setPiece(
            0, QRectF(target.topLeft(), QSizeF(imageSize)), QRectF(QPointF(0, 0), QSizeF(imageSize)));
    }
}

std::vector<BoxShadow> NeonGlow::shadows() const
{
    return neonGlowShadows(color(), _strength);
}

std::vector<BoxShadow> SoftGlow::shadows() const
{
    return { BoxShadow { color(), _blur, 0 } };
}

TextGlow::TextGlow(QQuickItem* parent)
    : GlowImageItem(Follows::Width, parent)
{
}

QImage TextGlow::makeImage()
{
    _margin = textShadowMargin(_blur);
    if (_text.isEmpty() || _color.alpha() == 0)
        return {};
    TextGlowLayout layout;
    layout.text = _text;
    layout.font = _font;
    // An item without a width passes -1, which lays the text out as one line of natural width.
    layout.width = width() > 0 ? width() : -1;
    layout.wrap = _wrap;
    layout.elide = _elide;
    // Vertical flags are dropped; the layout takes only the horizontal part.
    layout.alignment = Qt::Alignment(_alignment) & Qt::AlignHorizontal_Mask;
    return textShadowImage(layout, _color, _blur);
}

// Shifting the image by the margin puts the text's own box at the item's origin.
void TextGlow::placePieces(TextureNode* node, const QSize& imageSize) const
{
    node->setPieceCount(window(), 1);
    const QSizeF size(imageSize);
    node->setPiece(0, QRectF(QPointF(-_margin, -_margin), size), QRectF(QPointF(0, 0), size));
}

} // namespace elvane
