import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Elvane

// The root of the app inside the host's window: the page stack with the home shell at its
// bottom. Pages opened later (a reopened reading) are pushed onto the same stack.
Item {
    id: root

    Material.theme: Material.Dark
    Material.accent: Theme.accent
    Material.background: Theme.scaffold
    Material.foreground: Theme.onSurface

    StackView {
        id: pages
        anchors.fill: parent
        initialItem: HomeShell {
            app: ElvaneApp
        }
    }
}
