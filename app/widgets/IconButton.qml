import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elvane

// A round button that shows one icon; its tooltip and its accessible name are the same text.
T.ToolButton {
    id: button

    property string iconName
    property real iconSize: 20
    property color iconColor: Theme.onSurface
    property string tip

    implicitWidth: 40
    implicitHeight: 40
    padding: 0
    hoverEnabled: true
    EnterKey.activates: true
    Accessible.name: tip
    Accessible.role: Accessible.Button

    contentItem: Icon {
        name: button.iconName
        size: button.iconSize
        color: button.iconColor
    }
    background: Rectangle {
        radius: width / 2
        color: button.down ? Theme.alpha(Theme.onSurface, 0.14) : button.hovered ? Theme.alpha(Theme.onSurface, 0.07) : "transparent"
        FocusRing { shown: button.visualFocus; cornerRadius: button.width / 2 }
    }
    HudToolTip {
        visible: button.hovered && button.tip.length > 0
        text: button.tip
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
