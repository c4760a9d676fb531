/*
 * Draws parts of one shared texture through child image nodes. setImage makes the texture and
 * hands it to the existing pieces; setPieceCount gives new pieces the current one, so an image
 * must be set first. setPiece then places a piece, and setNinePatch does the counting and placing
 * for a bordered image.
 */
#include "texture_node.h"

#include <QQuickWindow>

namespace elvane {

TextureNode::~TextureNode()
{
    // The pieces draw from the texture, so they go first.
    for (QSGImageNode* piece : _pieces) {
        removeChildNode(piece);
        delete piece;
    }
}

void TextureNode::setImage(QQuickWindow* window, const QImage& image)
{
    // Copies of a QImage share a cache key until one is changed.
    if (_texture && image.cacheKey() == _imageKey)
        return;
    _imageKey = image.cacheKey();
    // The old texture lives until every piece has let go of it: the renderer still compares the
    // pieces' materials, and so reads it, while they change over.
    std::unique_ptr<QSGTexture> texture(window->createTextureFromImage(image));
    for (QSGImageNode* piece : _pieces)
        piece->setTexture(texture.get());
    _texture = std::move(texture);
}

void TextureNode::setPieceCount(QQuickWindow* window, int count)
{
    // Dropping from the back keeps the lower indices on their nodes.
    while (int(_pieces.size()) > count) {
        QSGImageNode* piece = _pieces.back();
        _pieces.pop_back();
        removeChildNode(piece);
        delete piece;
    }
    while (int(_pieces.size()) < count) {
        QSGImageNode* piece = window->createImageNode();
        // The pieces share the texture, so none may delete it.
        piece->setOwnsTexture(false);
        piece->setFiltering(QSGTexture::Linear);
        piece->setTexture(_texture.get());
        appendChildNode(piece);
        _pieces.push_back(piece);
    }
}

void TextureNode::setPiece(int index, const QRectF& target, const QRectF& source)
{
    // Unchecked: index must be below the current piece count.
    QSGImageNode* piece = _pieces[size_t(index)];
    piece->setRect(target);
    piece->setSourceRect(source);
}

void setNinePatch(
    TextureNode* node, QQuickWindow* window, const QSize& imageSize, int border, const QRectF& target)
{
    node->setPieceCount(window, 9);
    // With width 64, border 20 and a target from x 10 to 210, sx is 0, 20, 44, 64 and tx is 10,
    // 30, 190, 210: corners keep their size, the middle 24 pixels stretch over 160.
    const double sx[] = { 0, double(border), double(imageSize.width() - border), double(imageSize.width()) };
    const double sy[]
        = { 0, double(border), double(imageSize.height() - border), double(imageSize.height()) };
    const double tx[] = { target.left(), target.left() + border, target.right() - border, target.right() };
    const double ty[] = { target.top(), target.top() + border, target.bottom() - border, target.bottom() };
    int index = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            node->setPiece(index++,
                QRectF(QPointF(tx[column], ty[row]), QPointF(tx[column + 1], ty[row + 1])),
                QRectF(QPointF(sx[column], sy[row]), QPointF(sx[column + 1], sy[row + 1])));
        }
    }
}

} // namespace elvane
