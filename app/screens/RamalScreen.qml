import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The Ramal / Prashna section: ask, cast, see the chart; every cast is saved.
CardsPage {
    id: screen
    firstFocus: question

    // After a cast: the chart's answer in sight.
    function showResult() {
        bringIntoView(result)
    }

    RamalScreenState {
        id: screenState
        app: ElvaneApp
    }

    SectionCard {
        icon: "grain"
        title: Tr.t("Ramal / Prashna")
        Layout.fillWidth: true

        Label {
            text: Tr.t("Ask one clear question. The figures are cast at the moment you ask; the Judge gives the answer.")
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
            onAccepted: if (screen.visible) castButton.clicked()
        }
        TopicChips {
            topics: screenState.topics
            current: screenState.topic
            onChosen: topic => screenState.topic = topic
            Layout.fillWidth: true
            Layout.topMargin: 10
        }
        HudButton {
            id: castButton
            objectName: "castButton"
            text: screenState.hasCast ? Tr.t("Cast again") : Tr.t("Cast the figures")
            iconName: "grain"
            Layout.topMargin: 12
            // Its own width, but no wider than the card: a long label elides in a narrow window
            // instead of pushing the card's whole column past its edge.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            onClicked: if (screen.visible && screenState.cast(question.text)) screen.showResult()
        }
    }

    // The result and its report button are named by file, so they are compiled with the first
    // cast, not when the screen is first shown.
    Loader {
        id: result
        active: screenState.hasCast
        visible: active
        Layout.fillWidth: true
        Component.onCompleted: setSource("RamalResult.qml", { cast: Qt.binding(() => screenState.lastCast) })
    }

    Loader {
        active: screenState.hasCast
        visible: active
        Layout.fillWidth: true
        Component.onCompleted: setSource("../report/RazivudButton.qml", {
            kind: "ramal",
            cast: Qt.binding(() => screenState.lastCast)
        })
    }

    Disclaimer {}
}
