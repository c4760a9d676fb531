import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// A saved reading reopened on a page of its own: back button, the time as title, the
// result with every card face up, and the report button.
Page {
    id: page
    objectName: "readingPage"

    required property string kind
    required property var cast
    required property string time
    signal back()

    background: Rectangle { color: Theme.scaffold }

    header: ToolBar {
        height: 56
        background: Rectangle {
            color: Theme.bars
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Theme.alpha(Theme.accent, 0.35)
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            spacing: 8
            IconButton {
                objectName: "backButton"
                iconName: "arrow_back"
                tip: Tr.t("Back")
                onClicked: page.back()
            }
            Label {
                text: page.time
                textFormat: Text.PlainText
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.2
                color: Theme.onSurface
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }

    HudBackground {
        anchors.fill: parent
        primary: Theme.accent
        secondary: Theme.secondary
        background: Theme.scaffold
        dark: Theme.dark

        CardsPage {
            anchors.fill: parent

            Loader {
                Layout.fillWidth: true
                Component.onCompleted: {
                    if (page.kind === "tarot")
                        setSource("TarotResult.qml", { cast: page.cast, revealed: [0, 1, 2] })
                    else
                        setSource("RamalResult.qml", { cast: page.cast })
                }
            }
            RazivudButton {
                kind: page.kind === "tarot" ? "tarot" : "ramal"
                cast: page.cast
                Layout.fillWidth: true
            }
        }
    }

    focus: true
    Keys.onEscapePressed: page.back()
}
