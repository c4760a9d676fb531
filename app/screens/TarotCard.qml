import QtQuick
import QtQuick.Controls
import Elvane

// One Tarot card that turns over around its vertical axis: the back up to half way, then
// the face (itself turned once more, so it is not mirrored). A reversed face stands upside
// down. A card shown already face up turns over once as it comes into view.
Item {
    id: card

    property string position // translated
    property string name // translated
    property string roman
    property string emblem
    property bool reversed: false
    property bool revealed: false
    property bool tappable: false
    property real cardWidth: 100
    signal tapped()

    property string identity // which card, whatever the language
    // The face shows the card it was turned up with: a new card given while the face is up shows
    // only once the card has turned its back to the viewer. The same card in another language
    // shows at once.
    readonly property bool faceShowing: v > 0.5
    property string faceIdentity
    property string faceName
    property string faceRoman
    property string faceEmblem
    property bool faceReversed: false
    function takeFace() {
        faceIdentity = identity
        faceName = name
        faceRoman = roman
        faceEmblem = emblem
        faceReversed = reversed
    }
    // Once every field of the new values has arrived, whatever order they come in.
    function renewFace() {
        if (!faceShowing || identity === faceIdentity)
            takeFace()
    }
    Timer {
        id: renewTimer
        interval: 0
        onTriggered: card.renewFace()
    }
    onFaceShowingChanged: if (!faceShowing) takeFace()
    onIdentityChanged: renewTimer.restart()
    onNameChanged: renewTimer.restart()
    onRomanChanged: renewTimer.restart()
    onEmblemChanged: renewTimer.restart()
    onReversedChanged: renewTimer.restart()

    // 0 is back up, 1 face up.
    property real v: 0
    Behavior on v {
        NumberAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }
    Component.onCompleted: {
        takeFace()
        v = Qt.binding(() => card.revealed ? 1 : 0)
    }

    implicitWidth: cardWidth
    implicitHeight: cardWidth * 1.65
    Accessible.role: Accessible.Button
    Accessible.name: revealed ? position + ": " + name : position
    activeFocusOnTab: tappable
    EnterKey.activates: true
    Keys.onSpacePressed: event => {
        event.accepted = tappable
        if (tappable)
            tapped()
    }

    transform: Rotation {
        origin.x: card.width / 2
        origin.y: card.height / 2
        axis { x: 0; y: 1; z: 0 }
        angle: card.v * 180
    }

    // The back.
    Rectangle {
        objectName: "cardBack"
        anchors.fill: parent
        visible: card.v <= 0.5
        radius: 12
        border.width: 1.6
        border.color: Theme.alpha(Theme.gold, 0.7)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#3b0764" }
            GradientStop { position: 1; color: "#12021f" }
        }
        SoftGlow {
            anchors.fill: parent
            z: -1
            color: Theme.alpha(Theme.accent, 0.35)
            blur: 14
            radius: 12
        }
        Label {
            anchors.centerIn: parent
            text: "✦"
            textFormat: Text.PlainText
            color: Theme.alpha(Theme.gold, 0.85)
            font.pixelSize: Math.max(1, 0.42 * card.cardWidth)
        }
    }

    // The face.
    Rectangle {
        objectName: "cardFace"
        anchors.fill: parent
        visible: card.v > 0.5
        radius: 12
        border.width: 2
        border.color: Theme.gold
        gradient: Gradient {
            GradientStop { position: 0; color: "#fdf4ff" }
            GradientStop { position: 1; color: "#f6c9fd" }
        }
        transform: [
            Rotation { // undoes the mirror of the turn
                origin.x: card.width / 2
                axis { x: 0; y: 1; z: 0 }
                angle: 180
            },
            Rotation { // a reversed card stands upside down
                origin.x: card.width / 2
                origin.y: card.height / 2
                angle: card.faceReversed ? 180 : 0
            }
        ]
        SoftGlow {
            anchors.fill: parent
            z: -1
            color: Theme.alpha(Theme.gold, 0.45)
            blur: 16
            radius: 12
        }

        Label {
            anchors { top: parent.top; topMargin: 8; horizontalCenter: parent.horizontalCenter }
            text: card.faceRoman
            textFormat: Text.PlainText
            color: "#3b0764"
            font.pixelSize: Math.max(1, 0.13 * card.cardWidth)
            font.weight: Font.Black
        }
        Text {
            anchors.centerIn: parent
            text: card.faceEmblem
            textFormat: Text.PlainText
            color: "#3b0764" // the plain star of the minor cards
            font.family: Theme.emojiFont
            font.pixelSize: Math.max(1, 0.38 * card.cardWidth)
        }
        Text {
            // Breaks only between words, on two lines at most; a word longer than the line makes
            // the name smaller instead of splitting it.
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
            height: Math.ceil(0.10 * card.cardWidth * 2.7)
            text: card.faceName
            textFormat: Text.PlainText
            color: "#3b0764"
            font.pixelSize: Math.max(1, 0.10 * card.cardWidth)
            font.weight: Font.ExtraBold
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            fontSizeMode: Text.Fit
            minimumPixelSize: Math.max(1, Math.floor(0.06 * card.cardWidth))
        }
    }

    FocusRing { shown: card.activeFocus && card.tappable; cornerRadius: 12 }
    TapHandler {
        enabled: card.tappable
        onTapped: card.tapped()
    }
    HoverHandler {
        enabled: card.tappable
        cursorShape: Qt.PointingHandCursor
    }
}
