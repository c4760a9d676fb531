import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// One Ramal / Prashna cast: what was asked, the answer, the Judge, the reading and the
// whole shield chart.
ColumnLayout {
    id: result

    required property var cast
    readonly property var view: resultModel.view

    spacing: 14

    RamalResultModel {
        id: resultModel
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
        trailing: Component {
            CopyButton { textToCopy: result.view.reading }
        }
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

    SectionCard {
        objectName: "shieldCard"
        icon: "shield_moon"
        title: Tr.t("The shield chart")
        Layout.fillWidth: true

        ColumnLayout {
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
            // A centred row of cells that wraps onto more centred lines when narrow,
            // keeping the cells in order.
            component CellRow: Column {
                id: cellRow
                property var cells: []
                readonly property int perLine: Math.max(1, Math.floor((width + 6) / 82))
                spacing: 6
                Layout.fillWidth: true
                Repeater {
                    model: Math.ceil(cellRow.cells.length / cellRow.perLine)
                    delegate: Row {
                        required property int index
                        spacing: 6
                        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                        Repeater {
                            model: cellRow.cells.slice(index * cellRow.perLine, (index + 1) * cellRow.perLine)
                            delegate: ShieldCell {
                                required property var modelData
                                model: modelData
                            }
                        }
                    }
                }
            }

            RowLabel { text: Tr.t("Mothers and Daughters") }
            CellRow { objectName: "mothersRow"; cells: result.view.mothersAndDaughters }
            RowLabel { text: Tr.t("Nieces") }
            CellRow { objectName: "niecesRow"; cells: result.view.nieces }
            Row {
                objectName: "witnessRow"
                spacing: 6
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 6
                Repeater {
                    model: result.view.witnesses
                    delegate: ShieldCell {
                        required property var modelData
                        model: modelData
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    }
                }
            }
            Repeater {
                model: result.view.reconciler
                delegate: ShieldCell {
                    required property var modelData
                    model: modelData
                    Layout.alignment: Qt.AlignHCenter
                }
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
