pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elvane

// The items above or below the pages, compact, on a raised surface at most `maximumHeight`
// tall that scrolls when they need more.
Pane {
    id: strip

    required property var places // NimbPlace values
    required property real maximumHeight

    padding: 0
    Material.elevation: 2
    Material.background: Theme.surface
    implicitHeight: Math.min(column.implicitHeight, maximumHeight)

    Flickable {
        id: scroller
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        Column {
            id: column
            width: scroller.width
            Repeater {
                model: strip.places
                delegate: NimbPlaceItem {
                    required property nimbPlace modelData
                    place: modelData
                    compact: true
                    width: column.width
                }
            }
        }
    }
}
