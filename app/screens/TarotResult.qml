pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// One three-card draw: the cards face down until turned; verdict, the cards' meanings and
// the reading once all three are face up.
ColumnLayout {
    id: result

    required property var cast
    property list<int> revealed: []
    property bool canReveal: false
    signal revealOne(int position)
    signal revealAll()

    readonly property tarotView view: resultModel.view
    readonly property real cardWidth: resultModel.cardWidthFor(Window.width > 0 ? Window.width : width)

    spacing: 0

    TarotResultModel {
        id: resultModel
        app: ElvaneApp
        cast: result.cast
        revealed: result.revealed
    }

    Label {
        objectName: "askedLine"
        text: result.view.askedLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.accent
        font.pixelSize: 14
        font.weight: Font.DemiBold
        Layout.fillWidth: true
    }

    RowLayout {
        objectName: "cardRow"
        spacing: 0
        Layout.fillWidth: true
        Layout.topMargin: 10

        // Three fixed places: a card keeps its place (and its turn) when a new draw arrives.
        Repeater {
            model: resultModel.cards
            delegate: ColumnLayout {
                id: slot
                required property int index
                required property string position
                required property string name
                required property string roman
                required property string emblem
                required property bool reversed
                required property bool revealed
                required property string identity
                spacing: 0
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop

                Label {
                    text: slot.position
                    textFormat: Text.PlainText
                    color: Theme.accent
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                TarotCard {
                    objectName: "tarotCard" + slot.index
                    position: slot.position
                    name: slot.name
                    roman: slot.roman
                    emblem: slot.emblem
                    reversed: slot.reversed
                    revealed: slot.revealed
                    identity: slot.identity
                    tappable: result.canReveal && !slot.revealed
                    cardWidth: result.cardWidth
                    onTapped: result.revealOne(slot.index)
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 6
                }
                Tag {
                    visible: slot.revealed && slot.reversed
                    text: Tr.t("reversed")
                    tint: Theme.amber
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 4
                }
            }
        }
    }

    // Fewer than three face up: the hint and "Reveal all".
    ColumnLayout {
        visible: !result.view.allRevealed
        spacing: 4
        Layout.fillWidth: true
        Layout.topMargin: 12
        Label {
            text: Tr.t("Tap a card to turn it over.")
            textFormat: Text.PlainText
            color: Theme.muted
            font.pixelSize: 13
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        HudButton {
            objectName: "revealAllButton"
            kind: HudButton.Text
            text: Tr.t("Reveal all")
            enabled: result.canReveal
            onClicked: result.revealAll()
            Layout.alignment: Qt.AlignHCenter
        }
    }

    // All three face up: the answer, the cards and the reading.
    ColumnLayout {
        objectName: "tarotAnswer"
        visible: result.view.allRevealed
        spacing: 14
        Layout.fillWidth: true
        Layout.topMargin: 14

        VerdictBanner {
            verdictText: result.view.verdictText
            yesno: result.view.yesno
            verdictColor: result.view.verdictColor
            Layout.fillWidth: true
        }
        SectionCard {
            icon: "style"
            title: Tr.t("The cards")
            Layout.fillWidth: true
            Repeater {
                model: resultModel.entries
                delegate: ColumnLayout {
                    id: entry
                    required property string heading
                    required property string meaning
                    spacing: 2
                    Layout.fillWidth: true
                    Layout.bottomMargin: 10
                    Label {
                        text: entry.heading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.weight: Font.ExtraBold
                        font.pixelSize: 14
                        color: Theme.onSurface
                        Layout.fillWidth: true
                    }
                    Label {
                        text: entry.meaning
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: Theme.muted
                        Layout.fillWidth: true
                    }
                }
            }
        }
        SectionCard {
            objectName: "readingCard"
            icon: "menu_book"
            title: Tr.t("Reading")
            trailing: CopyButton { textToCopy: result.view.reading }
            Layout.fillWidth: true
            Label {
                objectName: "readingText"
                text: result.view.reading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.45
                color: Theme.onSurface
                font.pixelSize: 14
                Layout.fillWidth: true
            }
        }
    }
}
