/*
 * Keeps two separate magnifications: a page zoom that moves through fixed percentages and is
 * remembered in the preferences, and a free zoom and pan of one view. For the page zoom, steps,
 * resets and loading all end in show(), which saves and signals. For the view, scaling, panning
 * and changes of limit or size all end in apply(), which bounds scale and shift together before
 * signalling.
 */
#include "nimb_zoom.h"

#include "elvane_app.h"
#include "utils/preferences.h"

#include <QVector3D>
#include <algorithm>
#include <cmath>

namespace elvane {

const QString NimbPageZoom::kKey = QStringLiteral("elvane.zoom");

NimbPageZoom::NimbPageZoom(QObject* parent)
    : QObject(parent)
{
}

int NimbPageZoom::stepAbove(int percent)
{
    // Needs kSteps in ascending order. A percent that is itself a step moves on to the next one,
    // and the last step stays where it is.
    const auto above = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return above == kSteps.end() ? kSteps.back() : *above;
}

int NimbPageZoom::stepBelow(int percent)
{
    const auto atOrAbove = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    return atOrAbove == kSteps.begin() ? kSteps.front() : *std::prev(atOrAbove);
}

int NimbPageZoom::storedPercent(const PreferencesStore& store)
{
    const std::optional<qint64> stored = store.integer(kKey);
    if (stored && std::find(kSteps.begin(), kSteps.end(), *stored) != kSteps.end())
        return int(*stored);
    return kSteps.front();
}

void NimbPageZoom::setApp(ElvaneApp* app)
{
    if (app == _app)
        return;
    // Handlers of appChanged still see the old percent, since the new store is read after the
    // signal. Without an app the shown percent stays and later choices are not saved.
    _app = app;
    emit appChanged();
    setStore(app ? &app->preferences() : nullptr);
}

void NimbPageZoom::setStore(PreferencesStore* store)
{
    _store = store;
    if (_store)
        show(storedPercent(*_store), false); // a broken value stays until the user picks a scale
}

void NimbPageZoom::stepIn()
{
    show(stepAbove(_percent), true);
}

void NimbPageZoom::stepOut()
{
    show(stepBelow(_percent), true);
}

void NimbPageZoom::reset()
{
    show(kSteps.front(), true);
}

void NimbPageZoom::show(int percent, bool remember)
{
    // Saved before the early return below, so picking the percent already shown still replaces a
    // missing or broken stored value.
    if (remember && _store && _store->integer(kKey) != percent)
        _store->setInteger(kKey, percent);
    if (percent == _percent)
        return;
    _percent = percent;
    emit scaleChanged();
}

NimbZoomState::NimbZoomState(QObject* parent)
    : QObject(parent)
{
}

QMatrix4x4 NimbZoomState::matrix() const
{
    QMatrix4x4 matrix;
    // The matrix scales a point first and then shifts it, so the shift is in view units, not
    // content units.
    matrix.translate(float(_shift.x()), float(_shift.y()));
    matrix.scale(float(_matrixScale), float(_matrixScale));
    return matrix;
}

QString NimbZoomState::resetText() const
{
    return QStringLiteral("%1%  →  100%").arg(qRound(_scale * 100));
}

void NimbZoomState::setMaximumScale(qreal scale)
{
    scale = std::max(scale, kMinimumScale);
    if (qFuzzyCompare(scale, _maximumScale))
        return;
    _maximumScale = scale;
    emit maximumScaleChanged();
    apply(_matrixScale, _shift);
}

void NimbZoomState::setViewSize(QSizeF size)
{
    if (size == _viewSize)
        return;
    _viewSize = size;
    emit viewSizeChanged();
    apply(_matrixScale, _shift); // a smaller view may leave the content short of an edge
}

qreal NimbZoomState::scaleOf(const QMatrix4x4& matrix)
{
    qreal largest = 0;
    for (int axis = 0; axis < 3; ++axis)
        largest
            = std::max(largest, qreal(QVector3D(matrix(0, axis), matrix(1, axis), matrix(2, axis)).length()));
    return largest;
}

void NimbZoomState::scaleAt(qreal scale, QPointF focus)
{
    // Bounded before the shift is worked out, which must use the scale really taken. From scale 1
    // and shift 0, scaling to 2 at x = 100 gives shift -100, and 100 * 2 - 100 is 100 again.
    scale = std::clamp(scale, kMinimumScale, _maximumScale);
    // The content point under the focus stays under it.
    apply(scale, focus - (focus - _shift) * (scale / _matrixScale));
}

void NimbZoomState::zoomBy(qreal factor, QPointF focus)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    scaleAt(_matrixScale * factor, focus);
}

void NimbZoomState::panBy(QPointF delta)
{
    if (zoomed())
        apply(_matrixScale, _shift + delta);
}

void NimbZoomState::reset()
{
    apply(kMinimumScale, QPointF());
}

void NimbZoomState::apply(qreal scale, QPointF shift)
{
    scale = std::clamp(scale, kMinimumScale, _maximumScale);
    // The content is as large as the view at scale 1, so it covers the view while its shift
    // lies between the view's size minus its own and 0.
    shift.setX(std::clamp(shift.x(), std::min(0.0, _viewSize.width() * (1 - scale)), 0.0));
    // A view 400 high at scale 2.5 allows shifts from -600 to 0.
    shift.setY(std::clamp(shift.y(), std::min(0.0, _viewSize.height() * (1 - scale)), 0.0));
    if (scale != _matrixScale || shift != _shift) {
        _matrixScale = scale;
        _shift = shift;
        emit matrixChanged();
    }
    // Small changes are not taken over, so panning at one scale rebuilds nothing.
    const qreal taken = scaleOf(matrix());
    // Measured against the last announced scale, so small changes add up: after 2.0, 2.006 is
    // passed over but 2.012 is taken.
    if (std::abs(taken - _scale) > 0.01) {
        _scale = taken;
        emit scaleChanged();
    }
}

} // namespace elvane
