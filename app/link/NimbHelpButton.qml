import QtQuick
import QtQuick.Controls
import Elvane

// The title bar's way to help and support: the lifebuoy opens the help page over everything.
ToolButton {
    id: button
    objectName: "nimbHelpButton"

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: Tr.rt("Help & support")
    Accessible.name: Tr.rt("Help & support")
    onClicked: Notifier.openHelp()

    contentItem: Text {
        text: "🛟"
        textFormat: Text.PlainText
        font.family: Theme.emojiFont
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
