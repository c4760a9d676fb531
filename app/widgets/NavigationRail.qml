pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elvane

// The side rail of wide windows: one destination per section, labels always shown. One stop for
// Tab; the arrow keys move between the destinations, Enter or Space goes on into the one shown.
FocusScope {
    id: rail

    required property var destinations
    property int currentIndex: 0
    signal picked(int index)
    // Enter or Space: the keys go on into the section shown.
    signal entered()

    implicitWidth: 96
    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    EnterKey.activates: true
    Keys.onSpacePressed: rail.entered()
    Keys.onUpPressed: rail.picked(Math.max(0, rail.currentIndex - 1))
    Keys.onDownPressed: rail.picked(Math.min(rail.destinations.length - 1, rail.currentIndex + 1))

    Rectangle {
        anchors.fill: parent
        color: Theme.bars
    }

    Column {
        anchors { top: parent.top; left: parent.left; right: parent.right; topMargin: 12 }
        spacing: 8

        Repeater {
            model: rail.destinations

            delegate: T.ItemDelegate {
                id: destination
                required property var modelData
                required property int index
                readonly property bool selected: index === rail.currentIndex

                objectName: "destination" + index
                width: rail.width
                height: 64
                padding: 0
                background: null
                hoverEnabled: true
                focusPolicy: Qt.NoFocus // a click leaves the keys where they were; the rail takes Tab
                Accessible.name: modelData.label
                Accessible.role: Accessible.PageTab
                Accessible.selected: selected
                onClicked: rail.picked(index)
                HudToolTip {
                    visible: destination.hovered
                    text: destination.modelData.label + "  (" + destination.modelData.shortcut + ")"
                    x: destination.width - 8
                    y: (destination.height - implicitHeight) / 2
                }

                contentItem: Column {
                    spacing: 4
                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 56
                        height: 32
                        radius: 16
                        color: destination.selected ? Theme.alpha(Theme.accent, 0.18)
                                                    : destination.hovered ? Theme.alpha(Theme.onSurface, 0.06)
                                                                          : "transparent"
                        Icon {
                            anchors.centerIn: parent
                            name: destination.modelData.icon
                            color: destination.selected ? Theme.accent : Theme.muted
                        }
                        FocusRing { shown: destination.selected && rail.activeFocus; cornerRadius: 16 }
                    }
                    Label {
                        width: rail.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: destination.modelData.label
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: destination.selected ? Font.ExtraBold : Font.Medium
                        font.letterSpacing: destination.selected ? 0.6 : 0.4
                        color: destination.selected ? Theme.accent : Theme.muted
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }
}
