import QtQuick
import QtQuick.Controls
import Elvane

// Copies a reading's text and says "Copied" while the screen is still shown.
ToolButton {
    id: button
    required property string textToCopy

    objectName: "copyButton"
    implicitWidth: 36
    implicitHeight: 36
    padding: 0
    Accessible.name: Tr.t("Copy")
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: Tr.t("Copy")
    contentItem: Icon {
        name: "content_copy"
        size: 18
        color: Theme.accent
    }
    onClicked: {
        if (Clipboard.copy(textToCopy) && button.visible)
            Messages.show(Tr.t("Copied"))
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
