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

    // The page zoom (Ctrl+= / Ctrl+- / Ctrl+0) lays the app out at the window's size divided by
    // its scale and draws it that much larger from the top left, so everything grows and still
    // fits: the title bar and the navigation stay in the window and the pages reflow. The
    // placements' strips grow with it, as a browser's page zoom takes a whole page: whoever needs
    // larger text needs it in a notice too, and the strips keep their share of the height. The
    // window's pop-ups (menus, dialogs, the placements' pop-up) keep their size: they are kept
    // inside the window only at its own scale, and a grown menu at the title bar's end would run
    // out of it. Ctrl + wheel and a pinch magnify only the pages, on top of the page zoom, and pan.
    NimbPageZoom {
        id: pageZoom
        app: ElvaneApp
    }

    Item {
        id: scaled
        objectName: "nimb-page-zoom"
        width: root.width / pageZoom.scale
        height: root.height / pageZoom.scale
        scale: pageZoom.scale
        transformOrigin: Item.TopLeft

        // The placements stay around and over every page, and the magnifier works on all pages
        // alike; neither moves when pages change beneath them.
        NimbPlacesHost {
            id: placesHost
            anchors.fill: parent

            NimbZoom {
                id: magnifier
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
    }

    // Window-wide, so they work whatever has the focus, a text field included; none works under
    // the placements' pop-up, which keeps the keyboard to itself.
    Shortcut {
        sequences: ["Ctrl+=", "Ctrl++"]
        enabled: !placesHost.blocking
        onActivated: pageZoom.stepIn()
    }
    Shortcut {
        sequences: ["Ctrl+-"]
        enabled: !placesHost.blocking
        onActivated: pageZoom.stepOut()
    }
    Shortcut {
        // back to the actual size, the magnification too
        sequences: ["Ctrl+0"]
        enabled: !placesHost.blocking
        onActivated: {
            pageZoom.reset()
            magnifier.reset()
        }
    }

    // A section's shortcut closes whatever page lies over the home shell first, so nothing
    // changes out of sight.
    function showSection(section: int) {
        if (pages.depth > 1)
            pages.pop(null, StackView.Immediate)
        ElvaneApp.section = section
    }
    Shortcut {
        sequences: ["Ctrl+1"]
        onActivated: root.showSection(ElvaneApp.Tarot)
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        onActivated: root.showSection(ElvaneApp.Ramal)
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        onActivated: root.showSection(ElvaneApp.MyReadings)
    }

    Connections {
        target: Notifier
        function onOpenReading(kind, cast, time) {
            // Named by file, so the page is only compiled when a reading is first reopened.
            const page = pages.push("screens/ReadingPage.qml", { kind: kind, cast: cast, time: time })
            page.back.connect(() => pages.pop())
        }
        function onOpenAppsPage() {
            const page = pages.push("link/NimbAppsPage.qml")
            page.back.connect(() => pages.pop())
        }
        function onOpenHelp() {
            const page = pages.push("link/NimbHelpPage.qml")
            page.back.connect(() => pages.pop())
        }
    }

    Loader {
        // the progress of an update the user asked for, made when one starts
        active: NimbUpdateProgress.active || item !== null
        source: "link/NimbUpdateDialog.qml"
    }

    Loader {
        // made with the first message, by file name, so start-up never loads the popup
        active: Messages.showing || item !== null
        source: "widgets/SnackBar.qml"
    }
}
