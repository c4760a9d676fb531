import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elvane

// The root of the app inside the host's window: the page stack with the home shell at its
// bottom. Reopened readings are pushed onto the same stack; short messages show in the
// snack bar above everything.
Item {
    id: root

    Material.theme: Material.Dark
    Material.accent: Theme.accent
    Material.background: Theme.scaffold
    Material.foreground: Theme.onSurface

    StackView {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        initialItem: HomeShell {
            app: ElvaneApp
        }
    }

    Shortcut {
        sequences: ["Ctrl+1"]
        onActivated: ElvaneApp.section.value = 0
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        onActivated: ElvaneApp.section.value = 1
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        onActivated: ElvaneApp.section.value = 2
    }

    Connections {
        target: Notifier
        function onMessage(text) {
            snack.text = text
            snack.open()
            snackTimer.restart()
        }
        function onOpenReading(kind, cast, time) {
            // Named by file, so the page is only compiled when a reading is first reopened.
            const page = pages.push("screens/ReadingPage.qml", { kind: kind, cast: cast, time: time })
            page.back.connect(() => pages.pop())
        }
    }

    Popup {
        id: snack
        objectName: "snackBar"
        property string text
        parent: Overlay.overlay
        x: (root.width - width) / 2
        y: root.height - height - 88
        width: Math.min(root.width - 32, Math.max(label.implicitWidth + 40, 240))
        padding: 14
        closePolicy: Popup.NoAutoClose
        background: Rectangle {
            color: Theme.snackBar
            radius: 12
            border.color: Theme.alpha(Theme.accent, 0.5)
        }
        contentItem: Label {
            id: label
            objectName: "snackText"
            text: snack.text
            textFormat: Text.PlainText
            color: "#e7ecfa"
            wrapMode: Text.Wrap
        }
        Timer {
            id: snackTimer
            interval: 2000
            onTriggered: snack.close()
        }
    }
}
