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

    // Makes the texture from `image`, unless it was made from this very image: same-looking
    // glows share one image, so most calls make nothing.
    void setImage(QQuickWindow* window, const QImage& image);

    // Keeps exactly `count` pieces, reusing those there are.
    void setPieceCount(QQuickWindow* window, int count);
    void setPiece(int index, const QRectF& target, const QRectF& source);

private:
    std::unique_ptr<QSGTexture> _texture;
    qint64 _imageKey = 0; // the image the texture was made from
    std::vector<QSGImageNode*> _pieces;
};

// Lays the pieces out as a nine-patch of an image of `imageSize`, with borders `border` wide,
// over `target`.
void setNinePatch(
    TextureNode* node, QQuickWindow* window, const QSize& imageSize, int border, const QRectF& target);

} // namespace elvane
