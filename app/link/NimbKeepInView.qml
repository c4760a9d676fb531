import QtQuick

// Keeps the control that holds the keyboard's focus in sight: when the focus moves to a piece of
// `flickable`'s content that lies (partly) outside the view, the content scrolls just enough to
// show it with a margin.
Item {
    id: keeper

    required property Flickable flickable
    property real margin: 16

    function reveal(item: Item) {
        const content = flickable.contentItem
        let inside = false
        for (let p = item; p && !inside; p = p.parent)
            inside = p === content
        if (!inside)
            return
        const top = item.mapToItem(content, 0, 0).y
        const bottom = top + item.height
        let y = flickable.contentY
        if (top - margin < y)
            y = top - margin
        else if (bottom + margin > y + flickable.height)
            y = Math.min(top - margin, bottom + margin - flickable.height)
        flickable.contentY = Math.max(0, Math.min(y, flickable.contentHeight - flickable.height))
    }

    Connections {
        target: keeper.Window.window
        function onActiveFocusItemChanged() {
            const item = keeper.Window.activeFocusItem
            if (item)
                keeper.reveal(item)
        }
    }
}
