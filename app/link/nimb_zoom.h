#pragma once

#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>

namespace elvane {

class ElvaneApp;
class PreferencesStore;

// The app's page zoom, as a browser's: the app is laid out at the window's size divided by the
// scale and drawn that much larger, so everything grows and still fits in the window. The scale
// moves through fixed steps from 100 % to 200 % and is kept in the preferences, so the next start
// opens at the same size.
class NimbPageZoom : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(elvane::ElvaneApp* app READ app WRITE setApp NOTIFY appChanged)
    Q_PROPERTY(int percent READ percent NOTIFY scaleChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY scaleChanged)

public:
    static constexpr std::array kSteps { 100, 110, 125, 150, 175, 200 }; // in percent
    // An integer of percent, one of the steps; anything else is read as 100.
    static const QString kKey;

    explicit NimbPageZoom(QObject* parent = nullptr);

    // The step above `percent`, or the largest one; the step below, or the smallest one.
    static int stepAbove(int percent);
    static int stepBelow(int percent);
    // The stored scale when it is one of the steps; 100 when it is missing, broken or off the steps.
    static int storedPercent(const PreferencesStore& store);

    ElvaneApp* app() const { return _app; }
    // The app whose preferences hold the scale; its saved scale is taken at once.
    void setApp(ElvaneApp* app);
    // The same with a bare store, for tests; the store must outlive this.
    void setStore(PreferencesStore* store);

    int percent() const { return _percent; }
    qreal scale() const { return _percent / 100.0; }

    Q_INVOKABLE void stepIn();
    Q_INVOKABLE void stepOut();
    Q_INVOKABLE void reset();

signals:
    void appChanged();
    void scaleChanged();

private:
    void show(int percent, bool remember);

    ElvaneApp* _app = nullptr; // the app outlives its views
    PreferencesStore* _store = nullptr;
    int _percent = 100;
};

// The magnifier's state: the transformation of the zoomed content (a scale about a point and a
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
