import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// The home screen: title bar with the language menu, the three sections kept alive, and
// a side rail on wide windows or a bottom bar on narrow ones.
T.Page {
    id: shell

    required property ElvaneApp app
    readonly property int section: app.section

    padding: 0
    background: Rectangle { color: Theme.scaffold }

    ShellState {
        id: shellState
        width: shell.width
        section: shell.section
    }

    header: T.ToolBar {
        id: titleBar
        objectName: "titleBar"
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
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 0

            Icon {
                name: "auto_awesome"
                size: 22
                color: Theme.accent
            }
            Item { implicitWidth: 8 }
            Label {
                objectName: "shellTitle"
                text: shellState.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.onSurface
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.2
                Layout.fillWidth: true
            }
            NimbHelpButton {}
            LanguageMenuButton {}
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The rail and the bottom bar are each made the first time the shell's width calls
        // for them (the shell has none while it is being made), then kept.
        Loader {
            id: rail
            active: (shellState.width > 0 && shellState.wide) || item !== null
            visible: shellState.wide
            Layout.fillHeight: true
            Component.onCompleted: setSource("widgets/NavigationRail.qml", {
                objectName: "navigationRail",
                destinations: Qt.binding(() => shellState.destinations),
                currentIndex: Qt.binding(() => shell.section)
            })
            Connections {
                target: rail.item
                function onPicked(index) { shell.app.section = index }
            }
        }
        Rectangle {
            visible: shellState.wide
            color: Theme.border
            implicitWidth: 1
            Layout.fillHeight: true
        }

        HudBackground {
            primary: Theme.accent
            secondary: Theme.secondary
            background: Theme.scaffold
            dark: Theme.dark
            Layout.fillWidth: true
            Layout.fillHeight: true

            StackLayout {
                objectName: "sections"
                anchors.fill: parent
                currentIndex: shell.section

                // Each section is made the first time it is shown and then kept alive, so its
                // form and result survive switching; start-up makes only the first one. They
                // are named by file, so the others are not even compiled before they are shown.
                component KeptSection: Loader {
                    readonly property bool current: StackLayout.isCurrentItem
                    onCurrentChanged: if (current) active = true
                    Component.onCompleted: if (current) active = true
                    active: false
                }
                KeptSection { source: "screens/TarotScreen.qml" }
                KeptSection { source: "screens/RamalScreen.qml" }
                KeptSection { source: "screens/HistoryScreen.qml" }
            }
        }
    }

    footer: Loader {
        id: bar
        active: (shellState.width > 0 && !shellState.wide) || item !== null
        visible: !shellState.wide
        Component.onCompleted: setSource("widgets/NavigationBar.qml", {
            objectName: "navigationBar",
            destinations: Qt.binding(() => shellState.destinations),
            currentIndex: Qt.binding(() => shell.section)
        })
        Connections {
            target: bar.item
            function onPicked(index) { shell.app.section = index }
        }
    }
}
