import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The Tarot section: ask, draw three cards face down (saved at once), turn them over.
CardsPage {
    id: screen
    firstFocus: question

    // After a draw: the cards in sight.
    function showResult() {
        bringIntoView(result)
    }

    TarotScreenState {
        id: screenState
        app: ElvaneApp
    }

    SectionCard {
        icon: "style"
        title: Tr.t("Tarot")
        Layout.fillWidth: true

        Label {
            text: Tr.t("Hold your question in mind, then draw three cards: the situation, the advice and the outcome.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.muted
            font.pixelSize: 13
            Layout.fillWidth: true
        }
        QuestionField {
            id: question
            Layout.fillWidth: true
            Layout.topMargin: 10
            onAccepted: if (screen.visible) drawButton.clicked()
        }
        TopicChips {
            topics: screenState.topics
            current: screenState.topic
            onChosen: topic => screenState.topic = topic
            Layout.fillWidth: true
            Layout.topMargin: 10
        }
        HudButton {
            id: drawButton
            objectName: "drawButton"
            text: screenState.hasCast ? Tr.t("Draw again") : Tr.t("Draw three cards")
            iconName: "auto_awesome"
            Layout.topMargin: 12
            // Its own width, but no wider than the card: a long label elides in a narrow window
            // instead of pushing the card's whole column past its edge.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            onClicked: if (screen.visible && screenState.draw(question.text)) screen.showResult()
        }
    }

    // The result and its report button are named by file, so they are compiled when the
    // first cards are drawn, not at start.
    Loader {
        id: result
        active: screenState.hasCast
        visible: active
        Layout.fillWidth: true
        Component.onCompleted: setSource("TarotResult.qml", {
            cast: Qt.binding(() => screenState.lastCast),
            revealed: Qt.binding(() => screenState.revealed),
            canReveal: true
        })
        Connections {
            target: result.item
            function onRevealOne(position) { screenState.reveal(position) }
            function onRevealAll() { screenState.revealAll() }
        }
    }

    Loader {
        objectName: "tarotReport"
        active: screenState.allRevealed
        visible: active
        Layout.fillWidth: true
        Component.onCompleted: setSource("../report/RazivudButton.qml", {
            kind: "tarot",
            cast: Qt.binding(() => screenState.lastCast)
        })
    }

    Disclaimer {}
}
