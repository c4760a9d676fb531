pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// My readings: the saved readings, newest first. A tap reopens one, a swipe to the left or the
// Delete key deletes it, its menu (right click, the menu key) opens, copies or deletes it, and
// "Clear all" empties the list after asking. A delete or a clear can be undone from the snack bar.
CardsPage {
    id: screen

    firstFocus: rows.count > 0 ? rows.itemAt(0) : null

    HistoryListModel {
        id: readings
        app: ElvaneApp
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
            id: rows
            model: readings
            // The list is made anew with every change: the keys go back to the place they were
            // in, on the reading that now stands there (after a delete, the next one; after an
            // undo, the one brought back).
            onItemRemoved: (index, item) => {
                if (item.activeFocus) {
                    screen.keysAt = index
                    keysBack.restart()
                }
            }
            // Readings brought back to an empty list: the keys, left on the page, go to the first.
            onItemAdded: index => {
                if (index === 0 && screen.activeFocus) {
                    screen.keysAt = 0
                    keysBack.restart()
                }
            }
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

                function open() { Notifier.openReading(kind, cast, time) }
                function showMenu(x: real, y: real) {
                    rowMenu.row = index
                    rowMenu.popup(row, x, y)
                }

                objectName: "readingRow" + index
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                padding: 12
                clip: true // the swipe's red stays inside the card
                swipe.enabled: true
                swipe.left: null
                focusPolicy: Qt.StrongFocus
                Accessible.name: title + ". " + subtitle
                onClicked: open()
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

                // The keys: Enter (or Space) opens, Delete deletes, the arrows move between readings
                // and the menu key (or Shift+F10) opens the row's menu.
                EnterKey.activates: true
                Keys.onDeletePressed: readings.removeAt(index)
                Keys.onUpPressed: screen.focusRow(index - 1)
                Keys.onDownPressed: screen.focusRow(index + 1)
                Keys.onMenuPressed: showMenu(row.width - 180, row.height)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                        showMenu(row.width - 180, row.height)
                        event.accepted = true
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => row.showMenu(eventPoint.position.x, eventPoint.position.y)
                }

                background: Rectangle {
                    radius: 14
                    color: row.hovered ? Qt.lighter(Theme.surfaceHighest, 1.1) : Theme.surfaceHighest
                    border.color: Theme.alpha(Theme.accent, 0.22)
                    FocusRing { shown: row.visualFocus; cornerRadius: 14; gap: 0 }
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

    property int keysAt: -1
    Timer {
        id: keysBack
        interval: 0
        onTriggered: {
            if (rows.count > 0)
                screen.focusRow(Math.min(screen.keysAt, rows.count - 1))
            else if (screen.visible)
                screen.takeFocus()
            screen.keysAt = -1
        }
    }

    // Moves the keys to the row at `index`, when there is one; the page follows them.
    function focusRow(index: int) {
        rows.itemAt(index)?.forceActiveFocus(Qt.TabFocusReason)
    }

    HudMenu {
        id: rowMenu
        objectName: "readingMenu"
        property int row: -1
        HudMenuItem {
            objectName: "menuOpen"
            text: Tr.t("Open")
            iconName: "open_in_full"
            onTriggered: (rows.itemAt(rowMenu.row) as SwipeDelegate)?.clicked()
        }
        HudMenuItem {
            objectName: "menuCopy"
            text: Tr.t("Copy")
            iconName: "content_copy"
            onTriggered: readings.copyAt(rowMenu.row)
        }
        HudMenuItem {
            objectName: "menuDelete"
            text: Tr.t("Delete")
            iconName: "delete"
            iconColor: Theme.rose
            onTriggered: readings.removeAt(rowMenu.row)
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
        // "Clear all" has gone with the readings: the keys stay on the page.
        onClosed: if (readings.count === 0) screen.takeFocus()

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
