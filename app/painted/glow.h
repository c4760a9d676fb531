#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace elvane {

struct BoxShadow;
class TextureNode;

// An item drawn from one blurred image. The image is made on the GUI thread when the look
// or the size it depends on changes (never per frame) and handed to the scene graph as a
// texture, which is only made anew when the image is a new one.
class GlowImageItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    // What the image depends on besides the look: the whole size, or only the width.
    enum class Follows { Size, Width };
    explicit GlowImageItem(Follows follows, QQuickItem* parent = nullptr);

signals:
    void lookChanged();

protected:
    // Sets a part of the look; a new value asks for a new image.
    template <typename T> void setLook(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit lookChanged();
        polish();
    }

    // The image for the current look and size; null draws nothing.
    virtual QImage makeImage() = 0;
    // Lays the texture's pieces out over the item.
    virtual void placePieces(TextureNode* node, const QSize& imageSize) const = 0;

    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    Follows _follows;
    QImage _image;
};

// Soft shadows around a rounded box the size of this item (usually filling a panel, below
// it). Drawn from a blurred image made once per look and stretched as a nine-patch; boxes
// too small for that get an image of their own.
class BoxGlow : public elvane::GlowImageItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY lookChanged)

public:
    explicit BoxGlow(QQuickItem* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& color) { setLook(_color, color); }
    qreal radius() const { return _radius; }
    void setRadius(qreal radius) { setLook(_radius, radius); }

protected:
    virtual std::vector<BoxShadow> shadows() const = 0;
    QImage makeImage() override;
    void placePieces(TextureNode* node, const QSize& imageSize) const override;

private:
    QColor _color = Qt::transparent;
    qreal _radius = 0;
    bool _ninePatch = false;
    int _outside = 0; // how far the image reaches beyond the item
    int _border = 0; // the nine-patch border width
};

// The neon glow: two shadows of the colour whose strength is `strength` (0 to 1).
class NeonGlow : public elvane::BoxGlow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal strength READ strength WRITE setStrength NOTIFY lookChanged)

public:
    using BoxGlow::BoxGlow;
    qreal strength() const { return _strength; }
    void setStrength(qreal strength) { setLook(_strength, strength); }

protected:
    std::vector<BoxShadow> shadows() const override;

private:
    qreal _strength = 0;
};

// One soft shadow of the colour (opacity included) with blur radius `blur`.
class SoftGlow : public elvane::BoxGlow {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY lookChanged)

public:
    using BoxGlow::BoxGlow;
    qreal blur() const { return _blur; }
    void setBlur(qreal blur) { setLook(_blur, blur); }

protected:
    std::vector<BoxShadow> shadows() const override;

private:
    qreal _blur = 0;
};

// The blurred shadow of a text, placed under the Text item it fills so the text glows in
// its own colour. Lays the text out as the item above it does: same text, font and width,
// wrapping or eliding as told.
class TextGlow : public elvane::GlowImageItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY lookChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY lookChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY lookChanged)
    Q_PROPERTY(bool elide READ elide WRITE setElide NOTIFY lookChanged)
    Q_PROPERTY(
        int horizontalAlignment READ horizontalAlignment WRITE setHorizontalAlignment NOTIFY lookChanged)

public:
    explicit TextGlow(QQuickItem* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text) { setLook(_text, text); }
    QFont font() const { return _font; }
    void setFont(const QFont& font) { setLook(_font, font); }
    QColor color() const { return _color; }
    void setColor(const QColor& color) { setLook(_color, color); }
    qreal blur() const { return _blur; }
    void setBlur(qreal blur) { setLook(_blur, blur); }
    bool wrap() const { return _wrap; }
    void setWrap(bool wrap) { setLook(_wrap, wrap); }
    bool elide() const { return _elide; }
    void setElide(bool elide) { setLook(_elide, elide); }
    int horizontalAlignment() const { return _alignment; }
    void setHorizontalAlignment(int alignment) { setLook(_alignment, alignment); }

protected:
    QImage makeImage() override;
    void placePieces(TextureNode* node, const QSize& imageSize) const override;

private:
    QString _text;
    QFont _font;
    QColor _color = Qt::transparent;
    qreal _blur = 12;
    bool _wrap = false;
    bool _elide = false;
    int _alignment = Qt::AlignLeft;
    int _margin = 0;
};

} // namespace elvane
