import QtQuick
import Elvane

// The ring around a control that has the keyboard's focus; put it inside the control and bind
// `shown` to the control's visual focus.
Rectangle {
    property bool shown: false
    property real gap: 3
    property real cornerRadius: 12 // the control's own

    anchors.fill: parent
    anchors.margins: -gap
    radius: cornerRadius + gap
    color: "transparent"
    border.width: 2
    border.color: Theme.alpha(Theme.accent, 0.85)
    visible: shown
}
