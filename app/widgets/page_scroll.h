#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace elvane {

// Where a scrolling page stands (its contentY) so that a piece of it shows. Lengths are in the
// page's content coordinates; the result stays between 0 and the end of the content.

// The least move that shows [top, bottom] whole with `margin` around it; a piece taller than the
// view shows its top.
qreal contentYToShow(
    qreal contentY, qreal viewHeight, qreal contentHeight, qreal top, qreal bottom, qreal margin);
// The piece's top `margin` below the top of the view, or as far as the content goes.
qreal contentYToLead(qreal viewHeight, qreal contentHeight, qreal top, qreal margin);

// Scrolls a page (a Flickable) to pieces of it once they are laid out. Given its page, it also keeps
// the control that has the keys in sight: a control reached with Tab or the arrows below the fold
// is scrolled to. Without one, it scrolls the page that holds the piece it is asked to show.
class PageScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)

public:
    explicit PageScroll(QObject* parent = nullptr);

    QQuickItem* page() const { return _page; }
    void setPage(QQuickItem* page);
    qreal margin() const { return _margin; }
    void setMargin(qreal margin);

    // After the next layout: `item` near the top of the page (a result that has just appeared)…
    Q_INVOKABLE void lead(QQuickItem* item);
    // … or moved into sight as little as needed (a row that has just appeared below the fold).
    Q_INVOKABLE void show(QQuickItem* item);

signals:
    void pageChanged();
    void marginChanged();

private:
    enum class Placement { Lead, Show };
    void request(QQuickItem* item, Placement placement);
    // The page that scrolls `item`: the one given, or the Flickable nearest above it.
    QQuickItem* pageOf(QQuickItem* item) const;
    void watchWindow();
    void focusMoved();
    void apply();

    QPointer<QQuickItem> _page;
    QPointer<QQuickWindow> _window;
    QPointer<QQuickItem> _target;
    QPointer<QQuickItem> _targetPage;
    QPointer<QQuickWindow> _targetWindow;
    Placement _placement = Placement::Show;
    qreal _margin = 16;
    QMetaObject::Connection _layoutDone;
    QMetaObject::Connection _focusWatch;
};

} // namespace elvane
