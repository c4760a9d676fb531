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

    // After a switch of section the keys go to the section shown (its question field), so that
    // nothing typed lands in a hidden one; unless they are moving through the navigation itself.
    readonly property list<Loader> sectionLoaders: [tarotSection, ramalSection, historySection]
    property bool keysWaitForSection: false
    function moveKeys() {
        if ((rail.item as Item)?.activeFocus || (bar.item as Item)?.activeFocus)
            return
        keysToSection()
    }
    function keysToSection() {
        const page = sectionLoaders[section].item as CardsPage
        keysWaitForSection = page === null
        if (page)
            page.takeFocus()
    }
    Connections {
        target: shell.app
        function onSectionChanged() { keysTimer.restart() }
    }
    Timer {
        // once the section shown has been laid out: a hidden one cannot take the keys
        id: keysTimer
        interval: 0
        onTriggered: shell.moveKeys()
    }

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
            NimbAppsButton {}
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
                function onEntered() { shell.keysToSection() }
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
                id: sections
                objectName: "sections"
                anchors.fill: parent
                currentIndex: shell.section

                // Each section is made the first time it is shown and then kept alive, so its
                // form and result survive switching; start-up makes only the first one. They
                // are named by file, so the others are not even compiled before they are shown.
                // Whether one is shown comes from the index, not from the layout's attached
                // StackLayout.isCurrentItem: the toolkit gives that attached object no parent,
                // so it would outlive every window.
                component KeptSection: Loader {
                    property bool current: false
                    onCurrentChanged: if (current) active = true
                    Component.onCompleted: if (current) active = true
                    active: false
                }
                KeptSection {
                    id: tarotSection
                    current: sections.currentIndex === ElvaneApp.Tarot
                    source: "screens/TarotScreen.qml"
                    onLoaded: if (shell.keysWaitForSection) keysTimer.restart()
                }
                KeptSection {
                    id: ramalSection
                    current: sections.currentIndex === ElvaneApp.Ramal
                    source: "screens/RamalScreen.qml"
                    onLoaded: if (shell.keysWaitForSection) keysTimer.restart()
                }
                KeptSection {
                    id: historySection
                    current: sections.currentIndex === ElvaneApp.MyReadings
                    source: "screens/HistoryScreen.qml"
                    onLoaded: if (shell.keysWaitForSection) keysTimer.restart()
                }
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
            function onEntered() { shell.keysToSection() }
        }
    }
}
