import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A scrolling page of cards: one column, centred, at most 900 wide, 16 from the edges,
// 14 after each card.
Flickable {
    id: page

    default property alias cards: column.data
    readonly property real columnWidth: Math.min(900, width - 32)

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
