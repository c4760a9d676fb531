import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// A titled card: gradient bar, icon, the title in capitals and an optional trailing action,
// then the body below.
HudPanel {
    id: card

    property string title
    property string icon
    // The optional action at the end of the title row.
    property alias trailing: trailingSlot.data
    default property alias body: bodyColumn.data

    glow: 0.35
    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 12

        RowLayout {
            spacing: 10
            Layout.fillWidth: true

            Rectangle {
                implicitWidth: 4
                implicitHeight: 18
                radius: 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.accent }
                    GradientStop { position: 1; color: Theme.secondary }
                }
                NeonGlow {
                    anchors.fill: parent
                    z: -1
                    color: Theme.accent
                    strength: 0.5
                    radius: 2
                }
            }
            Icon {
                name: card.icon
                size: 18
                color: Theme.accent
            }
            Label {
                objectName: "sectionTitle"
                text: card.title.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.1
                color: Theme.onSurface
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Item {
                id: trailingSlot
                readonly property Item action: children.length > 0 ? children[0] : null
                readonly property bool shown: action !== null && action.visible
                implicitWidth: shown ? action.implicitWidth : 0
                implicitHeight: shown ? action.implicitHeight : 0
            }
        }

        ColumnLayout {
            id: bodyColumn
            spacing: 0
            Layout.fillWidth: true
        }
    }
}
