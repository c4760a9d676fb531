import QtQuick
import Elvane

// A glowing HUD panel: diagonal fill from the tint over the surface, a thin tinted border
// and a soft neon glow whose strength is `glow` (0 to 1).
Item {
    id: panel

    property color tint: Theme.accent
    property real glow: 0.35
    property real radius: 16
    default property alias content: body.data

    NeonGlow {
        anchors.fill: parent
        color: panel.tint
        strength: panel.glow
        radius: panel.radius
    }

    Rectangle {
        id: face
        anchors.fill: parent
        radius: panel.radius
        border.width: 1
        border.color: Theme.alpha(panel.tint, 0.38)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.tint(Theme.surface, Theme.alpha(panel.tint, 0.10)) }
            GradientStop { position: 1; color: Theme.alpha(Theme.surface, 0.92) }
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
