import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The Ramal / Prashna section: ask, cast, see the chart; every cast is saved.
CardsPage {
    id: screen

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
            onAccepted: castButton.clicked()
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
            onClicked: screenState.cast(question.text)
        }
    }

    Loader {
        active: screenState.hasCast
        visible: active
        Layout.fillWidth: true
        sourceComponent: RamalResult { cast: screenState.lastCast }
    }

    Loader {
        active: screenState.hasCast
        visible: active
        Layout.fillWidth: true
        sourceComponent: RazivudButton { kind: "ramal"; cast: screenState.lastCast }
    }

    Disclaimer {}
}
