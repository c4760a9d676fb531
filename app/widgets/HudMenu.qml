import QtQuick
import QtQuick.Controls
import Elvane

// A pop-up menu in the app's own look: surface, rounded, a thin border; it scrolls when the
// window is too short for all its items.
Menu {
    id: menu

    topPadding: 6
    bottomPadding: 6
    margins: 8
    background: Rectangle {
        implicitWidth: 200
        color: Theme.surface
        radius: 12
        border.color: Theme.border
    }
}
