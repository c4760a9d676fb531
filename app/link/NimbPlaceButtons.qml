pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Elvane

// A row of buttons that wraps: filled ones, and outlined ones for entries of kind "ghost".
ColumnLayout {
    id: buttons

    required property nimbPlace place
    required property bool compact
    required property color foreground

    spacing: 6

    Flow {
        // 8 between buttons, 6 between rows: each button carries 2 of the 8 on its right
        spacing: 6
        Layout.fillWidth: true

        Repeater {
            model: buttons.place.entries
            delegate: Item {
                id: slot
                required property nimbPlaceEntry modelData
                implicitWidth: button.implicitWidth + 2
                implicitHeight: button.implicitHeight
                width: implicitWidth
                height: implicitHeight

                NimbPlaceButton {
                    id: button
                    objectName: "nimb-place-button"
                    text: slot.modelData.label
                    address: slot.modelData.url
                    primary: !slot.modelData.ghost
                    coloured: buttons.place.coloured
                    foreground: buttons.foreground
                }
            }
        }
    }
}
