import QtQuick
import QtQuick.Controls
import Elvane

// A short message above everything near the bottom of the window, gone after two seconds.
Popup {
    id: snack
    objectName: "snackBar"

    property string text

    function show(message) {
        text = message
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 88
    width: Math.min(parent.width - 32, Math.max(implicitContentWidth + 40, 240))
    padding: 14
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        color: Theme.snackBar
        radius: 12
        border.color: Theme.alpha(Theme.accent, 0.5)
    }
    contentItem: Label {
        objectName: "snackText"
        text: snack.text
        textFormat: Text.PlainText
        color: "#e7ecfa"
        wrapMode: Text.Wrap
    }
    Timer {
        id: hideTimer
        interval: 2000
        onTriggered: snack.close()
    }
}
