pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// The bottom bar of narrow windows: the three sections side by side. One stop for Tab; the arrow
// keys move between the destinations, Enter or Space goes on into the one shown.
FocusScope {
    id: bar

    required property var destinations
    property int currentIndex: 0
    signal picked(int index)
    // Enter or Space: the keys go on into the section shown.
    signal entered()

    implicitHeight: 72
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    EnterKey.activates: true
    Keys.onSpacePressed: bar.entered()
    Keys.onLeftPressed: bar.picked(Math.max(0, bar.currentIndex - 1))
    Keys.onRightPressed: bar.picked(Math.min(bar.destinations.length - 1, bar.currentIndex + 1))

    Rectangle {
        anchors.fill: parent
        color: Theme.bars
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 1
            color: Theme.border
        }
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 1
        spacing: 0

        Repeater {
            model: bar.destinations

            delegate: T.ItemDelegate {
                id: destination
                required property var modelData
                required property int index
                readonly property bool selected: index === bar.currentIndex

                objectName: "destination" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1 // equal shares, whatever the label lengths
                Layout.fillHeight: true
                padding: 0
                background: null
                focusPolicy: Qt.NoFocus // a click leaves the keys where they were; the bar takes Tab
                Accessible.name: modelData.label
                Accessible.role: Accessible.PageTab
                Accessible.selected: selected
                onClicked: bar.picked(index)

                contentItem: Column {
                    topPadding: 10
                    spacing: 4
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 64
                        height: 32
                        radius: 16
                        color: destination.selected ? Theme.alpha(Theme.accent, 0.20) : "transparent"
                        Icon {
                            anchors.centerIn: parent
                            name: destination.modelData.icon
                            color: destination.selected ? Theme.accent : Theme.muted
                        }
                        FocusRing { shown: destination.selected && bar.activeFocus; cornerRadius: 16 }
                    }
                    Label {
                        width: destination.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: destination.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: 10.5 * 72 / 96 // 10.5 logical pixels
                        font.weight: destination.selected ? Font.ExtraBold : Font.Medium
                        color: destination.selected ? Theme.accent : Theme.muted
                    }
                }
            }
        }
    }
}
