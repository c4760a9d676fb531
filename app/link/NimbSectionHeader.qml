import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The heading of one section of the family's apps: emoji, title, the number of its apps, and
// the section's description below.
ColumnLayout {
    id: header

    required property string emoji
    required property string title
    required property string description
    required property int count

    spacing: 4

    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Label {
            text: header.emoji
            textFormat: Text.PlainText
            font.pixelSize: 20
        }
        Label {
            objectName: "sectionTitle"
            text: header.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 16
            font.weight: Font.Bold
            color: Theme.onSurface
            Layout.fillWidth: true
        }
        Rectangle {
            radius: 10
            color: Theme.alpha(Theme.accent, 0.16)
            border.width: 1
            border.color: Theme.alpha(Theme.accent, 0.45)
            implicitWidth: countLabel.implicitWidth + 16
            implicitHeight: countLabel.implicitHeight + 4
            Label {
                id: countLabel
                objectName: "sectionCount"
                anchors.centerIn: parent
                text: header.count
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                color: Theme.accent
            }
        }
    }
    Label {
        text: header.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Theme.muted
        Layout.fillWidth: true
    }
}
