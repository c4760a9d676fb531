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
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FocusRing { shown: button.visualFocus; gap: -2; cornerRadius: height / 2 }

    contentItem: Text {
        text: "🛟"
        textFormat: Text.PlainText
        font.family: Theme.emojiFont
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
