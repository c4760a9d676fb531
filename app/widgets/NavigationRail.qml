pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elvane

// The side rail of wide windows: one destination per section, labels always shown.
Rectangle {
    id: rail

    required property var destinations
    property int currentIndex: 0
    signal picked(int index)

    color: Theme.bars
    implicitWidth: 96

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

                width: rail.width
                height: 64
                padding: 0
                background: null
                hoverEnabled: true
                Accessible.name: modelData.label
                Accessible.role: Accessible.PageTab
                onClicked: rail.picked(index)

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
            }
        }
    }
}
