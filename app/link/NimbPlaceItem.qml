import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// One placement item: its own gradient, its content by type and the close button. Compact in
// the strips, full-size in the pop-up.
Item {
    id: frame

    required property nimbPlace place
    property bool compact: true
    // The pop-up's card draws the gradient itself, so that it follows the card's round corners.
    property bool ownBackground: true
    readonly property color foreground: place.coloured ? place.foreground : Theme.onSurface
    readonly property string kind: place.kind
    readonly property int topPadding: compact ? 8 : 18
    readonly property int bottomPadding: compact ? 8 : 14

    objectName: "nimb-place-" + place.id
    implicitHeight: row.implicitHeight + topPadding + bottomPadding

    // The content is made for the item's type, and again when the type changes (the pop-up's
    // next item takes this one's place).
    function load() {
        const files = {
            image: "NimbPlaceImage.qml",
            video: "NimbPlaceVideo.qml",
            buttons: "NimbPlaceButtons.qml",
            cards: "NimbPlaceCards.qml",
            quote: "NimbPlaceQuote.qml"
        }
        content.setSource(files[kind] ?? "NimbPlaceNotice.qml", {
            place: Qt.binding(() => frame.place),
            compact: Qt.binding(() => frame.compact),
            foreground: Qt.binding(() => frame.foreground)
        })
    }
    onKindChanged: load()
    Component.onCompleted: load()

    Rectangle {
        anchors.fill: parent
        visible: frame.ownBackground && frame.place.coloured
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: frame.place.bg1 }
            GradientStop { position: 1; color: frame.place.bg2 }
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 14
        anchors.rightMargin: 4
        anchors.topMargin: frame.topPadding
        spacing: 0

        Loader {
            id: content
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            // every element of the content is followed by a gap of 6, the last one too
            Layout.bottomMargin: content.implicitHeight > 0 ? 6 : 0
        }

        ToolButton {
            id: closeButton
            objectName: "nimb-place-close-" + frame.place.id
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
            implicitHeight: 40
            padding: 0
            Accessible.role: Accessible.Button
            Accessible.name: Tr.rt("Close")
            contentItem: Icon {
                name: "close"
                size: 20
                color: frame.foreground
            }
            onClicked: NimbPlaces.close(frame.place.id)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            FocusRing {
                shown: closeButton.visualFocus
                gap: -2
                cornerRadius: 20
            }
        }
    }
}
