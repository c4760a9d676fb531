#pragma once

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// A geomantic figure drawn as glowing dots: one centred line per row, as many dots as the
// row's value. With d = 0.2 × size, dots are d wide, 0.9·d apart, each line 0.28·d above
// and below.
class FigureDots : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(qreal size READ dotSize WRITE setDotSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit FigureDots(QQuickItem* parent = nullptr);

    QList<int> rows() const { return _rows; }
    void setRows(const QList<int>& rows);
    qreal dotSize() const { return _size; }
    void setDotSize(qreal size);
    QColor color() const { return _color; }
    void setColor(const QColor& color);

    // The figure's extent for `rows` at `size`: widest line by four lines.
    static QSizeF extent(const QList<int>& rows, qreal size);

    void paint(QPainter* painter) override;

signals:
    void rowsChanged();
    void sizeChanged();
    void colorChanged();

private:
    void updateExtent();

    QList<int> _rows;
    qreal _size = 26;
    QColor _color = QColor::fromRgba(0xFFE879F9);
};

} // namespace elvane
