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

    // The placements stay around and over every page, and the zoom magnifies all pages alike;
    // neither moves when pages change beneath them.
    NimbPlacesHost {
        id: placesHost
        anchors.fill: parent

        NimbZoom {
            anchors.fill: parent
            interactive: !placesHost.blocking

            StackView {
                id: pages
                objectName: "pages"
                anchors.fill: parent
                initialItem: HomeShell {
                    app: ElvaneApp
                }
            }
        }
    }

    Shortcut {
        sequences: ["Ctrl+1"]
        onActivated: ElvaneApp.section = ElvaneApp.Tarot
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        onActivated: ElvaneApp.section = ElvaneApp.Ramal
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        onActivated: ElvaneApp.section = ElvaneApp.MyReadings
    }

    Connections {
        target: Notifier
        function onOpenReading(kind, cast, time) {
            // Named by file, so the page is only compiled when a reading is first reopened.
            const page = pages.push("screens/ReadingPage.qml", { kind: kind, cast: cast, time: time })
            page.back.connect(() => pages.pop())
        }
    }

    Loader {
        // made with the first message, by file name, so start-up never loads the popup
        active: Messages.showing || item !== null
        source: "widgets/SnackBar.qml"
    }
}
