import QtQuick
import QtQuick.Controls
import Elvane

// A small rounded pill with a text in the tag's colour.
Rectangle {
    id: tag
    property string text
    property color tint: Theme.teal

    radius: 20
    color: Theme.alpha(tint, 0.14)
    border.width: 1
    border.color: Theme.alpha(tint, 0.5)
    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8

    Label {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 20)
        text: tag.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.Bold
        color: tag.tint
    }
}
