import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// A scrolling page of cards: one column, centred, at most 900 wide, 16 from the edges,
// 14 after each card.
Flickable {
    id: page

    default property alias cards: column.data
    readonly property real columnWidth: Math.min(900, width - 32)
    // What takes the keys when the page is shown; the page itself when none is given.
    property Item firstFocus: null

    // The keys arrive as if moved there by Tab, so a control shows its focus ring: nothing else
    // would tell where they went.
    function takeFocus() {
        (firstFocus ? firstFocus : page).forceActiveFocus(Qt.TabFocusReason)
    }
    // Scrolls, once the page is laid out, so that `item` (a piece of the page) stands near the top,
    // or as far as the page goes.
    function bringIntoView(item: Item) {
        scroll.lead(item)
    }
    // Scrolls as little as needed for `item` to show whole, once it is laid out.
    function showWhole(item: Item) {
        scroll.show(item)
    }
    // Also keeps the control that has the keys in sight.
    PageScroll {
        id: scroll
        page: page
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    ColumnLayout {
        id: column
        objectName: "cardsColumn"
        x: (page.width - width) / 2
        y: 16
        width: page.columnWidth
        spacing: 14
    }
}
