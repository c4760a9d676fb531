import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The answer: the translated verdict in its colour and the yes/no answer in a pill.
HudPanel {
    id: banner

    required property string verdictText
    required property string yesno
    required property color verdictColor

    tint: verdictColor
    glow: 0.7
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 16 }
        spacing: 12

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                text: Tr.t("The answer").toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1.1
                color: Theme.muted
            }
            GlowText {
                objectName: "verdictText"
                text: banner.verdictText
                color: banner.verdictColor
                size: 26
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }
        Rectangle {
            radius: 14
            color: "transparent"
            border.width: 2
            border.color: banner.verdictColor
            implicitWidth: answer.implicitWidth + 28
            implicitHeight: answer.implicitHeight + 12
            Layout.maximumWidth: banner.width * 0.45
            GlowText {
                id: answer
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 28)
                text: banner.yesno
                color: banner.verdictColor
                size: 20
                elide: Text.ElideRight
            }
        }
    }
}
