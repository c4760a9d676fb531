import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The message of an empty list: a glowing icon above a centred text.
ColumnLayout {
    id: empty
    property string icon: "auto_awesome"
    property string message

    spacing: 12

    Item { implicitHeight: 12 }
    Icon {
        id: icon
        name: empty.icon
        size: 40
        color: Theme.alpha(Theme.accent, 0.7)
        Layout.alignment: Qt.AlignHCenter
        TextGlow {
            anchors.fill: parent
            z: -1
            text: icon.name
            font.family: Theme.iconFont
            font.pixelSize: icon.size
            horizontalAlignment: Text.AlignHCenter
            color: Theme.alpha(Theme.accent, 0.6)
            blur: 16
        }
    }
    Label {
        objectName: "emptyMessage"
        text: empty.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.muted
        font.pixelSize: 14
        Layout.fillWidth: true
    }
    Item { implicitHeight: 12 }
}
