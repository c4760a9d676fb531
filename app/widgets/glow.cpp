/*
 * Draws soft shadows around boxes and behind texts as images on the Qt Quick scene graph. A setter
 * that changes something schedules a polish, updatePolish() builds the image on the GUI thread,
 * and update() then leads to updatePaintNode(), which hands the image to a texture node. The two
 * stages share the image, its offsets and a changed flag; this needs no lock, because Qt blocks
 * the GUI thread while paint nodes are synchronised.
 */
#include "glow.h"

#include "glow_images.h"
#include "texture_node.h"

#include <QQuickWindow>
#include <algorithm>

namespace elvane {

namespace {

    // Sets a property and asks for a new image when the value changes.
    template <typename T>
    bool assign(T& field, const T& value)
    {
        // An equal value stops here, so a binding that yields the same result again neither emits
        // a signal nor redraws.
        if (field == value)
            return false;
        field = value;
        return true;
    }

    // Returning null does not make the scene graph delete the old node, so it is deleted here.
    QSGNode* drop(QSGNode* old)
    {
        delete old;
        return nullptr;
    }

} // namespace

BoxGlow::BoxGlow(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag Qt Quick never calls updatePaintNode().
    setFlag(ItemHasContents);
}

void BoxGlow::setColor(const QColor& color)
{
    if (assign(_color, color))
        changed();
}

void BoxGlow::setRadius(qreal radius)
{
    if (assign(_radius, radius))
        changed();
}

void BoxGlow::changed()
{
    emit lookChanged();
    // Polishing runs once before the next frame, so several property changes in a row cost one
    // image.
    polish();
}

void BoxGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void BoxGlow::updatePolish()
{
    const auto looks = shadows();
    const ShadowReach reach = shadowReach(looks, _radius);
    // Two insides plus one pixel between them: an inside reach of 12 needs a box of at least 25
    // each way. A smaller box gets an image drawn for its exact size instead.
    const int side = 2 * reach.inside + 1;
    const bool visible = std::any_of(looks.begin(), looks.end(), [](const BoxShadow& s) { return s.colour.alpha() > 0; });
    QImage next;
    bool ninePatch = false;
    if (visible && width() > 0 && height() > 0) {
        ninePatch = width() >= side && height() >= side;
        next = ninePatch ? boxShadowNinePatch(looks, _radius) : boxShadowImage(looks, _radius, size());
    }
    // Same-looking glows share one nine-patch image; its texture is only made anew when it changes.
    _imageChanged = _imageChanged || next.cacheKey() != _image.cacheKey() || ninePatch != _ninePatch;
    _image = next;
    _ninePatch = ninePatch;
    _outside = reach.outside;
    _border = reach.outside + reach.inside;
    update();
}

QSGNode* BoxGlow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (_image.isNull())
        return drop(old);
    auto* node = static_cast<TextureNode*>(old);
    if (!node)
        node = new TextureNode;
    if (_imageChanged || !node->hasTexture()) {
        node->setImage(window(), _image);
        // Cleared only here, so a change is still pending if a second polish comes before the
        // frame.
        _imageChanged = false;
    }
    // The glow spills past the item: with an outside reach of 20, a 100 x 40 box gives a 140 x 80
    // target starting at (-20, -20).
    const QRectF target = boundingRect().adjusted(-_outside, -_outside, _outside, _outside);
    if (_ninePatch) {
        setNinePatch(node, window(), _image.size(), _border, target);
    } else {
        node->setPieceCount(window(), 1);
        node->setPiece(0, QRectF(target.topLeft(), QSizeF(_image.size())), QRectF(QPointF(0, 0), QSizeF(_image.size())));
    }
    return node;
}

void NeonGlow::setStrength(qreal strength)
{
    if (assign(_strength, strength))
        changed();
}

std::vector<BoxShadow> NeonGlow::shadows() const { return neonGlowShadows(color(), _strength); }

void SoftGlow::setBlur(qreal blur)
{
    if (assign(_blur, blur))
        changed();
}

std::vector<BoxShadow> SoftGlow::shadows() const { return { BoxShadow { color(), _blur, 0 } }; }

TextGlow::TextGlow(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void TextGlow::setText(const QString& text)
{
    if (assign(_text, text))
        changed();
}

void TextGlow::setFont(const QFont& font)
{
    if (assign(_font, font))
        changed();
}

void TextGlow::setColor(const QColor& color)
{
    if (assign(_color, color))
        changed();
}

void TextGlow::setBlur(qreal blur)
{
    if (assign(_blur, blur))
        changed();
}

void TextGlow::setWrap(bool wrap)
{
    if (assign(_wrap, wrap))
        changed();
}

void TextGlow::setElide(bool elide)
{
    if (assign(_elide, elide))
        changed();
}

void TextGlow::setHorizontalAlignment(int alignment)
{
    if (assign(_alignment, alignment))
        changed();
}

void TextGlow::changed()
{
    emit lookChanged();
    polish();
}

void TextGlow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is not part of the text layout, so only a new width calls for a new image.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void TextGlow::updatePolish()
{
    QImage next;
    if (!_text.isEmpty() && _color.alpha() > 0) {
        TextGlowLayout layout;
        layout.text = _text;
        layout.font = _font;
        layout.width = width() > 0 ? width() : -1;
        layout.wrap = _wrap;
        layout.elide = _elide;
        // Drops vertical flags: Qt::AlignCenter (0x84) becomes Qt::AlignHCenter (0x04).
        layout.alignment = Qt::Alignment(_alignment) & Qt::AlignHorizontal_Mask;
        next = textShadowImage(layout, _color, _blur);
    }
    _image = next;
    _margin = textShadowMargin(_blur);
    _imageChanged = true;
    update();
}

QSGNode* TextGlow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    if (_image.isNull())
        return drop(old);
    auto* node = static_cast<TextureNode*>(old);
    if (!node)
        node = new TextureNode;
    if (_imageChanged || !node->hasTexture()) {
        node->setImage(window(), _image);
        _imageChanged = false;
    }
    node->setPieceCount(window(), 1);
    const QSizeF size(_image.size());
    // Shifted by the margin, so a margin of 8 puts the image at (-8, -8).
    node->setPiece(0, QRectF(QPointF(-_margin, -_margin), size), QRectF(QPointF(0, 0), size));
    return node;
}

} // namespace elvane
