#pragma once

// Finding and clicking items of a running Qt Quick window, for tests and the screenshot tool.

#include "main.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <memory>

namespace elvane::testing {

// The first item named `name` in the visual tree below `item` (popups included, since they
// live in the window's overlay); with `visibleOnly`, hidden items are passed over.
inline QQuickItem* findItem(QQuickItem* item, const QString& name, bool visibleOnly = true)
{
    if (item->objectName() == name && (!visibleOnly || item->isVisible()))
        return item;
    for (auto* child : item->childItems()) {
        if (auto* found = findItem(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

// A left click in the middle of `item`.
inline void clickItem(QQuickWindow* window, QQuickItem* item)
{
    QTest::mouseClick(window, Qt::LeftButton, {},
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The app's root in a shown window of the given size; the caller checks status() is Ready.
// The app (a TestApp) must exist first and outlive the window.
inline std::unique_ptr<QQuickView> openAppWindow(QSize size)
{
    auto view = std::make_unique<QQuickView>();
    prepareEngine(*view->engine());
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/Elvane/AppRoot.qml")));
    if (view->status() != QQuickView::Ready)
        return view;
    view->resize(size);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("the test window was not shown");
    return view;
}

} // namespace elvane::testing
