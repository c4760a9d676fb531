pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// My readings: the saved readings, newest first. A tap reopens one, a swipe to the left
// deletes it, "Clear all" empties the list after asking.
CardsPage {
    id: screen

    HistoryListModel {
        id: readings
        history: ElvaneApp.history
    }

    SectionCard {
        icon: "history"
        title: Tr.t("My readings")
        trailing: HudButton {
            objectName: "clearAllButton"
            visible: readings.count > 0
            kind: HudButton.Text
            text: Tr.t("Clear all")
            padding: 6
            onClicked: clearDialog.open()
        }
        Layout.fillWidth: true

        EmptyState {
            visible: readings.count === 0
            icon: "auto_awesome"
            message: Tr.t("Your readings appear here — they stay on this device.")
            Layout.fillWidth: true
        }

        Repeater {
            model: readings
            delegate: SwipeDelegate {
                id: row
                required property int index
                required property string kind
                required property string title
                required property color titleColor
                required property string subtitle
                required property var cast
                required property string time
                required property string kindIcon

                objectName: "readingRow" + index
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                padding: 12
                swipe.enabled: true
                swipe.left: null
                Accessible.name: title + ". " + subtitle
                onClicked: Notifier.openReading(kind, cast, time)
                // The toolkit gives the item it makes from swipe.right no owner, so nothing would
                // delete it with the row; it deletes it only when swipe.right is taken away, which
                // it allows only when closed and which must not happen inside its own event
                // handling. So the mark is taken away once a swipe ends, and before a row goes.
                swipe.right: deleteMark
                swipe.onCompleted: swipeEnded.restart()
                swipe.onClosed: swipeEnded.restart()
                onCanceled: swipeEnded.restart() // let go where it started: no transition

                Timer {
                    id: swipeEnded
                    interval: 0
                    onTriggered: row.swipe.complete ? row.remove() : row.dropMark()
                }

                function dropMark() {
                    if (!swipe.rightItem || swipe.position !== 0 || pressed)
                        return
                    swipe.right = null
                    swipe.right = deleteMark
                }
                function remove() {
                    if (index < 0)
                        return
                    visible = false // never drawn closed again before it goes
                    swipe.transition = null // closed at once, so the mark can be taken away
                    swipe.close()
                    swipe.right = null
                    readings.removeAt(index)
                }

                background: Rectangle {
                    radius: 14
                    color: row.hovered ? Qt.lighter(Theme.surfaceHighest, 1.1) : Theme.surfaceHighest
                    border.color: Theme.alpha(Theme.accent, 0.22)
                }
                contentItem: RowLayout {
                    spacing: 14
                    Icon {
                        name: row.kindIcon
                        color: Theme.accent
                    }
                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true
                        Label {
                            text: row.title
                            textFormat: Text.PlainText
                            font.weight: Font.Bold
                            font.pixelSize: 15
                            color: row.titleColor
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            text: row.subtitle
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Theme.muted
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                    }
                    Icon {
                        name: "chevron_right"
                        color: Theme.muted
                    }
                }
                Component {
                    id: deleteMark
                    Rectangle {
                        width: row.width
                        height: row.height
                        radius: 14
                        color: Theme.alpha(Theme.rose, 0.15)
                        Icon {
                            name: "delete"
                            color: Theme.rose
                            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
                            Accessible.name: Tr.t("Delete")
                        }
                    }
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
            }
        }
    }

    Dialog {
        id: clearDialog
        objectName: "clearDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, (parent ? parent.width : 420) - 32)
        modal: true
        title: Tr.t("Clear all readings?")
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onAccepted: readings.clear()

        background: Rectangle {
            color: Theme.surface
            radius: 18
            border.color: Theme.alpha(Theme.accent, 0.35)
        }
        Overlay.modal: Rectangle { color: Theme.alpha("#000000", 0.6) }
        header: Label {
            text: clearDialog.title
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            color: Theme.onSurface
            wrapMode: Text.Wrap
            padding: 24
            bottomPadding: 8
        }
        contentItem: Label {
            text: Tr.t("They are removed from this device.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.muted
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true; Layout.bottomMargin: 16 }
            HudButton {
                objectName: "cancelClearButton"
                kind: HudButton.Text
                text: Tr.t("Cancel")
                onClicked: clearDialog.reject()
                Layout.bottomMargin: 16
            }
            HudButton {
                objectName: "confirmClearButton"
                text: Tr.t("Clear")
                onClicked: clearDialog.accept()
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
            }
        }
    }
}
