pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// A row of cards that scrolls sideways ("cards" and "slider" alike); a card with an address
// opens it. The keyboard reaches the row with Tab, moves along it with the arrows (the chosen
// card scrolls into sight) and opens the chosen card with Enter or Space.
ColumnLayout {
    id: cards

    required property nimbPlace place
    required property bool compact
    required property color foreground

    spacing: 6

    Label {
        visible: text.length > 0
        text: cards.place.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: cards.foreground
        font.pixelSize: 16
        font.weight: Font.Bold
        Layout.fillWidth: true
    }

    ListView {
        id: row
        objectName: "nimb-place-cards-" + cards.place.id
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: cards.place.title
        Keys.onReturnPressed: openCurrent()
        Keys.onEnterPressed: openCurrent()
        Keys.onSpacePressed: openCurrent()
        function openCurrent() {
            const card = row.currentItem as T.AbstractButton
            if (card && card.enabled)
                card.clicked()
        }
        model: cards.place.entries
        Layout.fillWidth: true
        Layout.preferredHeight: cards.compact ? 120 : 190

        ScrollBar.horizontal: ScrollBar {
            policy: row.contentWidth > row.width ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        delegate: T.AbstractButton {
            id: card
            required property nimbPlaceEntry modelData
            objectName: "nimb-place-card"
            width: 190
            height: row.height
            padding: 10
            enabled: modelData.url.length > 0
            hoverEnabled: true
            focusPolicy: Qt.NoFocus // the row takes the keys
            readonly property bool chosen: ListView.isCurrentItem && row.activeFocus
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            // The picture's state, for the space the texts leave when it is not shown.
            property bool pictureShown: false
            onClicked: NimbPlaces.open(modelData.url)

            background: Rectangle {
                radius: 12
                color: card.hovered ? Qt.lighter(Theme.surfaceHighest, 1.15) : Theme.surfaceHighest
                border.width: card.chosen ? 2 : 1
                border.color: card.chosen ? Theme.accent : Theme.border
            }

            contentItem: ColumnLayout {
                spacing: 8
                Image {
                    source: card.modelData.picture
                    visible: card.modelData.hasImage && status === Image.Ready
                    onVisibleChanged: card.pictureShown = visible
                    asynchronous: true
                    fillMode: Image.PreserveAspectCrop
                    clip: true
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                }
                Label {
                    visible: !card.modelData.hasImage && text.length > 0
                    text: card.modelData.icon
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    color: Theme.onSurface
                }
                Label {
                    visible: text.length > 0
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.onSurface
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    Layout.fillWidth: true
                }
                Label {
                    visible: !card.modelData.hasImage && text.length > 0
                    text: card.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: Theme.muted
                    font.pixelSize: 12
                    Layout.fillWidth: true
                }
                Item {
                    // the texts stay at the top when there is no picture to fill the card
                    visible: !card.pictureShown
                    Layout.fillHeight: true
                }
            }
        }
    }
}
