pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// One Ramal / Prashna cast: what was asked, the answer, the Judge, the reading and the
// whole shield chart.
ColumnLayout {
    id: result

    required property var cast
    readonly property ramalView view: resultModel.view

    spacing: 14

    RamalResultModel {
        id: resultModel
        app: ElvaneApp
        cast: result.cast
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
        Layout.bottomMargin: -4 // 10 after the asked line, 14 between the rest
    }

    VerdictBanner {
        verdictText: result.view.verdictText
        yesno: result.view.yesno
        verdictColor: result.view.verdictColor
        Layout.fillWidth: true
    }

    SectionCard {
        objectName: "judgeCard"
        icon: "gavel"
        title: result.view.judgeTitle
        Layout.fillWidth: true

        RowLayout {
            spacing: 16
            Layout.fillWidth: true
            FigureDots {
                rows: result.view.judgeRows
                size: 48
                color: result.view.verdictColor
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                spacing: 8
                Layout.fillWidth: true
                Flow {
                    spacing: 6
                    Layout.fillWidth: true
                    Tag { text: result.view.planetTag; tint: Theme.teal }
                    Tag { text: result.view.elementTag; tint: Theme.teal }
                }
                Label {
                    text: result.view.judgeReading
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                    font.pixelSize: 14
                    Layout.fillWidth: true
                }
                Label {
                    text: result.view.advice
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.accent
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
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

    // A figure's own reading, opened from its cell of the chart.
    Popup {
        id: figureCard
        property string heading
        property string label
        property string planetTag
        property string elementTag
        property string reading
        property string advice
        property color tint: Theme.accent
        function showFor(cell: ShieldCell) {
            heading = cell.name + " (" + cell.english + ")"
            label = cell.label
            planetTag = cell.planetTag
            elementTag = cell.elementTag
            reading = cell.reading
            advice = cell.advice
            tint = cell.color
            open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, (parent ? parent.width : 420) - 32)
        padding: 20
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Overlay.modal: Rectangle { color: Theme.alpha("#000000", 0.5) }
        background: Rectangle {
            color: Theme.surface
            radius: 18
            border.color: Theme.alpha(figureCard.tint, 0.5)
        }
        contentItem: ColumnLayout {
            objectName: "figureCard"
            Accessible.role: Accessible.Dialog
            Accessible.name: figureCard.heading
            spacing: 10
            Label {
                text: figureCard.label
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 1.1
            }
            Label {
                text: figureCard.heading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: figureCard.tint
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                Layout.fillWidth: true
            }
            Flow {
                spacing: 6
                Layout.fillWidth: true
                Tag { text: figureCard.planetTag; tint: Theme.teal }
                Tag { text: figureCard.elementTag; tint: Theme.teal }
            }
            Label {
                text: figureCard.reading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.onSurface
                font.pixelSize: 14
                Layout.fillWidth: true
            }
            Label {
                text: figureCard.advice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.accent
                font.pixelSize: 14
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            HudButton {
                objectName: "figureCardClose"
                kind: HudButton.Text
                text: Tr.t("Close")
                onClicked: figureCard.close()
                Layout.alignment: Qt.AlignRight
            }
        }
    }

    SectionCard {
        objectName: "shieldCard"
        icon: "shield_moon"
        title: Tr.t("The shield chart")
        Layout.fillWidth: true

        ColumnLayout {
            id: chart
            spacing: 10
            Layout.fillWidth: true

            component RowLabel: Label {
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: 12
                font.weight: Font.Bold
                font.letterSpacing: 1.1
                Layout.alignment: Qt.AlignHCenter
            }
            // One centred line of cells.
            component CellLine: Row {
                id: line
                property alias cells: cellRepeater.model
                spacing: 6
                Repeater {
                    id: cellRepeater
                    delegate: ShieldCell {
                        id: shieldCell
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        onActivated: figureCard.showFor(shieldCell)
                    }
                }
            }

            RowLabel { text: Tr.t("Mothers and Daughters") }
            // The Mothers and the Daughters side by side where both fit, else one group of four
            // above the other.
            Grid {
                objectName: "mothersRow"
                readonly property real groupWidth: mothers.implicitWidth
                // The card's inner width, which the cells do not change.
                columns: result.width - 32 >= 2 * groupWidth + 6 ? 2 : 1
                spacing: 6
                Layout.alignment: Qt.AlignHCenter
                CellLine { id: mothers; cells: resultModel.mothers }
                CellLine { cells: resultModel.daughters }
            }
            RowLabel { text: Tr.t("Nieces") }
            CellLine {
                objectName: "niecesRow"
                cells: resultModel.nieces
                Layout.alignment: Qt.AlignHCenter
            }
            CellLine {
                objectName: "witnessRow"
                cells: resultModel.witnesses
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
            }
            CellLine {
                cells: resultModel.reconciler
                Layout.alignment: Qt.AlignHCenter
            }
            Label {
                text: Tr.t("Right Witness: the matter as it stands now. Left Witness: where it is heading. Reconciler: the Judge with the first Mother.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.muted
                font.pixelSize: 12
                Layout.fillWidth: true
            }
        }
    }
}
