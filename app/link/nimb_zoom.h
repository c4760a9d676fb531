#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// The app zoom's state: the transformation of the zoomed content (a scale about a point and a
// shift, kept so that the content always covers the view), and the scale taken over from it.
// The scale follows the transformation only when it moves by more than 0.01, so panning at one
// scale changes nothing that depends on it; above 1.01 the content can be panned and the reset
// control shows.
class NimbZoomState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QMatrix4x4 matrix READ matrix NOTIFY matrixChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(bool zoomed READ zoomed NOTIFY scaleChanged)
    Q_PROPERTY(QString resetText READ resetText NOTIFY scaleChanged)
    Q_PROPERTY(qreal maximumScale READ maximumScale WRITE setMaximumScale NOTIFY maximumScaleChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)

public:
    static constexpr qreal kMinimumScale = 1.0;
    static constexpr qreal kStep = 0.25; // the keyboard's steps: 1, 1.25, 1.5 … the maximum

    explicit NimbZoomState(QObject* parent = nullptr);

    QMatrix4x4 matrix() const;
    // The scale last taken over from the transformation.
    qreal scale() const { return _scale; }
    // Above 1.01: the content pans and the reset control shows.
    bool zoomed() const { return _scale > 1.01; }
    // "150%  →  100%" at 1.5.
    QString resetText() const;
    qreal maximumScale() const { return _maximumScale; }
    void setMaximumScale(qreal scale);
    QSizeF viewSize() const { return _viewSize; }
    void setViewSize(QSizeF size);

    // The largest scale factor on any axis of a transformation.
    static qreal scaleOf(const QMatrix4x4& matrix);

    // Scales to `scale`, held between 1 and the maximum, keeping the content under `focus` (a
    // point of the view) where it is.
    Q_INVOKABLE void scaleAt(qreal scale, QPointF focus);
    // Multiplies the scale by `factor` about `focus`, as wheels and pinches do.
    Q_INVOKABLE void zoomBy(qreal factor, QPointF focus);
    // To the next step above or below the scale, about the middle of the view.
    Q_INVOKABLE void stepIn();
    Q_INVOKABLE void stepOut();
    // Shifts the content, only while zoomed; it never uncovers the view.
    Q_INVOKABLE void panBy(QPointF delta);
    // Back to the identity at once, without an animation.
    Q_INVOKABLE void reset();

signals:
    void matrixChanged();
    void scaleChanged();
    void maximumScaleChanged();
    void viewSizeChanged();

private:
    void apply(qreal scale, QPointF shift);

    qreal _matrixScale = 1.0;
    QPointF _shift;
    qreal _scale = 1.0;
    qreal _maximumScale = 4.0;
    QSizeF _viewSize;
};

} // namespace elvane
