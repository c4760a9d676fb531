import QtQuick
import Elvane

// Copies a reading's text and says "Copied" while the screen is still shown.
IconButton {
    id: button
    required property string textToCopy

    objectName: "copyButton"
    implicitWidth: 36
    implicitHeight: 36
    iconName: "content_copy"
    iconSize: 18
    iconColor: Theme.accent
    tip: Tr.t("Copy")
    onClicked: {
        if (Clipboard.copy(textToCopy) && button.visible)
            Messages.show(Tr.t("Copied"))
    }
}
