import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// One item of a HudMenu: an optional icon, then the text; highlighted under the pointer or the keys.
T.MenuItem {
    id: item

    property string iconName
    property color iconColor: Theme.muted

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    padding: 12
    leftPadding: 16
    rightPadding: 16
    Accessible.name: text

    contentItem: RowLayout {
        spacing: 12
        Icon {
            visible: item.iconName.length > 0
            name: item.iconName
            size: 18
            color: item.iconColor
        }
        Label {
            text: item.text
            textFormat: Text.PlainText
            color: item.enabled ? Theme.onSurface : Theme.muted
            font.pixelSize: 14
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
    }
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 44
        color: item.highlighted ? Theme.alpha(Theme.accent, 0.14) : "transparent"
    }
}
