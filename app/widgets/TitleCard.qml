import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// A section's title on a glowing card, centred in the section.
Item {
    id: card
    property string icon
    property string title

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520)
        height: 140
        radius: 16
        color: Theme.alpha(Theme.surface, 0.92)
        border.color: Theme.alpha(Theme.accent, 0.38)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.tint(Theme.surface, Theme.alpha(Theme.accent, 0.10)) }
            GradientStop { position: 1; color: Theme.alpha(Theme.surface, 0.92) }
        }

        ColumnLayout {
            anchors.centerIn: parent
            spacing: 10
            Icon {
                name: card.icon
                size: 40
                color: Theme.accent
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                text: card.title.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.1
                color: Theme.onSurface
                Layout.alignment: Qt.AlignHCenter
            }
        }
    }
}
