#pragma once

// Finding and clicking items of a running Qt Quick window, for tests and the screenshot tool.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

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
    QTest::mouseClick(window, Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace elvane::testing
