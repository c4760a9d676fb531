/*
 * Turns a request to bring an item into sight into a change of its page's contentY, made just
 * before the next frame. Explicit calls and focus moves inside the given page both go through
 * request, which keeps a single pending target: a newer one replaces it. Then apply measures that
 * target, and the free functions at the top work out where the page should stand.
 */
#include "page_scroll.h"

#include <QQuickWindow>
#include <algorithm>

namespace elvane {

namespace {
qreal clampToContent(qreal contentY, qreal viewHeight, qreal contentHeight)
{
    // Content shorter than the view would give a negative upper bound, which std::clamp must not
    // get: 300 in a view of 500 gives 0.
    return std::clamp(contentY, 0.0, std::max(0.0, contentHeight - viewHeight));
}
} // namespace

qreal contentYToShow(
    qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal bottom, qreal margin)
{
    const qreal from = top - margin;
    const qreal to = bottom + margin;
    qreal y = contentY;
    // With contentY 0, a view of 400 and a margin of 16, a piece at 500 to 540 spans 484 to 556
    // and moves the page to 156.
    if (to - from > viewHeight || from < contentY)
        y = from;
    else if (to > contentY + viewHeight)
        y = to - viewHeight;
    return clampToContent(y, viewHeight, contentHeight);
}

qreal contentYToLead(qreal viewHeight, qreal contentHeight, qreal top, qreal margin)
{
    return clampToContent(top - margin, viewHeight, contentHeight);
}

PageScroll::PageScroll(QObject* parent)
    : QObject(parent)
{
}

void PageScroll::setPage(QQuickItem* page)
{
    if (page == _page)
        return;
    if (_page)
        disconnect(_page, nullptr, this, nullptr);
    _page = page;
    // A page may be set before it is in a window; this signal then starts the focus watch.
    if (_page)
        connect(_page, &QQuickItem::windowChanged, this, &PageScroll::watchWindow);
    watchWindow();
    emit pageChanged();
}

void PageScroll::setMargin(qreal margin)
{
    if (qFuzzyCompare(margin, _margin))
        return;
    _margin = margin;
    emit marginChanged();
}

void PageScroll::watchWindow()
{
    QQuickWindow* window = _page ? _page->window() : nullptr;
    if (window == _window)
        return;
    disconnect(_focusWatch);
    _window = window;
    if (_window)
        _focusWatch = connect(_window, &QQuickWindow::activeFocusItemChanged, this, &PageScroll::focusMoved);
}

void PageScroll::lead(QQuickItem* item)
{
    request(item, Placement::Lead);
}

void PageScroll::show(QQuickItem* item)
{
    request(item, Placement::Show);
}

void PageScroll::focusMoved()
{
    QQuickItem* focused = _window ? _window->activeFocusItem() : nullptr;
    QQuickItem* content = _page ? _page->property("contentItem").value<QQuickItem*>() : nullptr;
    // A result waiting to be led to wins over the keys, which then are near it anyway.
    if (focused && content && content->isAncestorOf(focused) && _page->isVisible()
        && !(_target && _placement == Placement::Lead))
        request(focused, Placement::Show);
}

QQuickItem* PageScroll::pageOf(QQuickItem* item) const
{
    if (_page)
        return _page;
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        // Matching by class name also accepts types derived from Flickable, such as ListView.
        if (up->inherits("QQuickFlickable"))
            return up;
    }
    return nullptr;
}

void PageScroll::request(QQuickItem* item, Placement placement)
{
    QQuickItem* page = item ? pageOf(item) : nullptr;
    QQuickWindow* window = page ? page->window() : nullptr;
    if (!window)
        return;
    // The pending hook belongs to the former window; dropping it lets the check below connect to
    // the new one.
    if (_targetWindow && _targetWindow != window)
        disconnect(_layoutDone);
    _target = item;
    _targetPage = page;
    _targetWindow = window;
    _placement = placement;
    // What has just appeared has its place only once the window has laid out its items, which it
    // does just before it draws the next frame: the scroll goes in that same frame.
    if (!_layoutDone)
        _layoutDone = connect(window, &QQuickWindow::afterAnimating, this, &PageScroll::apply);
    // An idle window draws no frame by itself, and apply would wait for one.
    window->update();
}

void PageScroll::apply()
{
    disconnect(_layoutDone);
    _layoutDone = {};
    QQuickItem* target = _target;
    QQuickItem* page = _targetPage;
    // Cleared before any early return, so that a dropped Lead does not go on holding off
    // focusMoved.
    _target = nullptr;
    if (!target || !page || !target->isVisible())
        return;
    QQuickItem* content = page->property("contentItem").value<QQuickItem*>();
    if (!content || !content->isAncestorOf(target))
        return;
    // Measured in the content item, the rectangle does not depend on how far the page is scrolled.
    const QRectF rect = target->mapRectToItem(content, QRectF(0, 0, target->width(), target->height()));
    const qreal viewHeight = page->height();
    const qreal contentHeight = page->property("contentHeight").toReal();
    const qreal contentY = page->property("contentY").toReal();
    const qreal y = _placement == Placement::Lead
        ? contentYToLead(viewHeight, contentHeight, rect.top(), _margin)
        : contentYToShow(contentY, viewHeight, contentHeight, rect.top(), rect.bottom(), _margin);
    // qFuzzyCompare is relative and too strict near 0; adding 1 to both sides makes it usable at
    // the top of the page.
    if (!qFuzzyCompare(y + 1, contentY + 1))
        page->setProperty("contentY", y);
}

} // namespace elvane
