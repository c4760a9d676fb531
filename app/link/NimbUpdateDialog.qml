import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The progress of an update the user asked for, over everything until the download has ended:
// no tap outside and no Escape closes it, and it holds the keyboard, so no key or shortcut
// reaches the page beneath.
Popup {
    id: dialog
    objectName: "nimbUpdateDialog"

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 420)
    modal: true
    focus: true
    Overlay.modal: Rectangle { color: Theme.alpha("#000000", 0.6) }
    closePolicy: Popup.NoAutoClose
    visible: NimbUpdateProgress.active
    padding: 20

    background: Rectangle {
        color: Theme.surfaceHighest
        radius: 16
        border.color: Theme.alpha(Theme.accent, 0.4)
    }

    contentItem: ColumnLayout {
        spacing: 14
        Label {
            objectName: "nimbUpdateTitle"
            text: NimbUpdateProgress.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 18
            font.weight: Font.Bold
            color: Theme.onSurface
            Layout.fillWidth: true
        }
        Label {
            objectName: "nimbUpdateText"
            text: NimbUpdateProgress.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.muted
            Layout.fillWidth: true
        }
        ProgressBar {
            objectName: "nimbUpdateBar"
            indeterminate: !NimbUpdateProgress.known
            value: NimbUpdateProgress.fraction
            Layout.fillWidth: true
        }
    }
}
