import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Elvane

// The message of an empty list: a glowing icon above a centred text.
ColumnLayout {
    id: empty
    property string icon: "auto_awesome"
    property string message

    spacing: 12

    Item { implicitHeight: 12 }
    Icon {
        name: empty.icon
        size: 40
        color: Theme.alpha(Theme.accent, 0.7)
        Layout.alignment: Qt.AlignHCenter
        layer.enabled: true
        layer.effect: Glow {
            radius: 16
            samples: 33
            color: Theme.alpha(Theme.accent, 0.6)
            transparentBorder: true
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
