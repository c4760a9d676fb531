pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elvane

// The topics as choice chips, wrapped over as many lines as needed; exactly one selected.
Flow {
    id: chips

    required property var topics // English source texts
    property string current
    signal chosen(string topic)

    spacing: 6

    Repeater {
        model: chips.topics
        delegate: T.AbstractButton {
            id: chip
            required property string modelData
            readonly property bool selected: modelData === chips.current

            objectName: "topic_" + modelData
            implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
            implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
            checkable: false
            hoverEnabled: true
            focusPolicy: Qt.StrongFocus
            EnterKey.activates: true
            text: Tr.t(modelData)
            Accessible.role: Accessible.RadioButton
            Accessible.checked: selected
            Accessible.name: text
            onClicked: chips.chosen(modelData)
            padding: 8
            leftPadding: 14
            rightPadding: 14

            contentItem: Row {
                spacing: 6
                Icon {
                    visible: chip.selected
                    name: "check"
                    size: 16
                    color: Theme.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    text: chip.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: chip.selected ? Font.Bold : Font.Medium
                    color: chip.selected ? Theme.accent : Theme.onSurface
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            background: Rectangle {
                implicitHeight: 34
                radius: 20
                color: chip.selected ? Theme.alpha(Theme.accent, 0.18)
                                     : chip.hovered ? Qt.lighter(Theme.chip, 1.25) : Theme.chip
                border.width: chip.visualFocus ? 2 : 1
                border.color: chip.selected || chip.visualFocus ? Theme.alpha(Theme.accent, 0.7) : Theme.border
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }
}
