import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The app's short messages above everything near the bottom of the window: the text and, for a
// message with one, its action; a message that stays until answered can also be closed.
Popup {
    id: snack
    objectName: "snackBar"

    parent: Overlay.overlay
    x: (parent.width - width) / 2
    y: parent.height - height - 88
    width: Math.min(parent.width - 32, Math.max(implicitContentWidth + leftPadding + rightPadding, 240))
    padding: 14
    rightPadding: Messages.action.length > 0 ? 6 : 14
    closePolicy: Popup.NoAutoClose
    visible: Messages.showing
    // The message waiting behind this one takes its place; a close from outside ends it.
    onClosed: if (Messages.showing) Messages.dismiss()

    Shortcut {
        sequences: Messages.undoSequences
        enabled: Messages.showing && Messages.undoes
        onActivated: Messages.triggerAction()
    }

    background: Rectangle {
        color: Theme.snackBar
        radius: 12
        border.color: Theme.alpha(Theme.accent, 0.5)
    }
    contentItem: RowLayout {
        spacing: 8
        Label {
            objectName: "snackText"
            text: Messages.text
            textFormat: Text.PlainText
            color: "#e7ecfa"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Layout.maximumWidth: snack.parent ? snack.parent.width - 200 : 400
        }
        HudButton {
            objectName: "snackAction"
            visible: Messages.action.length > 0
            kind: HudButton.Text
            text: Messages.action
            padding: 6
            Accessible.description: Messages.undoes ? Messages.undoKeys : ""
            onClicked: Messages.triggerAction()
        }
        // The keys that answer an Undo from anywhere, since the message itself takes no focus.
        Label {
            objectName: "snackKeys"
            visible: Messages.undoes
            text: Messages.undoKeys
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: 12
            padding: 4
            leftPadding: 6
            rightPadding: 6
            background: Rectangle {
                color: "transparent"
                radius: 6
                border.color: Theme.alpha(Theme.muted, 0.6)
            }
            Layout.rightMargin: Messages.persistent ? 0 : 8
        }
        IconButton {
            objectName: "snackClose"
            visible: Messages.persistent
            implicitWidth: 32
            implicitHeight: 32
            iconName: "close"
            iconSize: 18
            iconColor: Theme.muted
            tip: Tr.t("Close")
            onClicked: Messages.dismiss()
        }
    }
}
