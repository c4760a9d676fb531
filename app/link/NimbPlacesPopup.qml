import QtQuick
import QtQuick.Controls
import Elvane

// The first pop-up item, full-size on a card over the dimmed app. It is modal: the page beneath
// takes no tap, no key and no shortcut until the item is closed (its ×, or Escape), and then the
// next pop-up item takes its place. A tap outside the card stays blocked and closes nothing.
Popup {
    id: popup

    readonly property nimbPlace place: NimbPlaces.popup

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(520, parent.width - 36)
    height: Math.min(shown.implicitHeight, parent.height - 36)
    padding: 0
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    visible: NimbPlaces.hasPopup

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
    }

    background: Rectangle {
        radius: 16
        color: Theme.surface

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: popup.place.coloured
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: popup.place.bg1 }
                GradientStop { position: 1; color: popup.place.bg2 }
            }
        }
    }

    Flickable {
        objectName: "nimb-places-popup"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: shown.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // Holds the keyboard when the pop-up comes, so that Escape closes it from the start.
        focus: true
        Keys.onEscapePressed: NimbPlaces.close(popup.place.id)

        NimbPlaceItem {
            id: shown
            width: parent.width
            place: popup.place
            compact: false
            ownBackground: false
        }
    }
}
