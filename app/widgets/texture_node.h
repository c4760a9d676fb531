#pragma once

#include <QImage>
#include <QSGImageNode>
#include <QSGNode>
#include <QSGTexture>
#include <memory>
#include <vector>

class QQuickWindow;

namespace elvane {

// A scene-graph node that owns one texture made from an image and draws pieces of it, each
// a source rectangle of the image stretched over a target rectangle.
class TextureNode : public QSGNode {
public:
    ~TextureNode() override;

    // Makes the texture anew from `image`.
    void setImage(QQuickWindow* window, const QImage& image);
    bool hasTexture() const { return _texture != nullptr; }

    // Keeps exactly `count` pieces, reusing those there are.
    void setPieceCount(QQuickWindow* window, int count);
    void setPiece(int index, const QRectF& target, const QRectF& source);

private:
    std::unique_ptr<QSGTexture> _texture;
    std::vector<QSGImageNode*> _pieces;
};

// Draws `image` as a nine-patch with borders `border` wide over `target`.
void setNinePatch(TextureNode* node, QQuickWindow* window, const QSize& imageSize, int border, const QRectF& target);

} // namespace elvane
