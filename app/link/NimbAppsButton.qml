import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The family apps button of the title bar: the help button, then the apps icon with the
// pending-update badge. After the window's first frame it starts the update check once.
RowLayout {
    id: button
    objectName: "nimbAppsButton"
    spacing: 0

    NimbAppsButtonModel {
        id: model
        window: button.Window.window
    }

    NimbHelpButton {}

    ToolButton {
        id: apps
        objectName: "nimbAppsIcon"
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: model.tooltip
        Accessible.name: model.tooltip
        onClicked: Notifier.openAppsPage()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()

        FocusRing { shown: apps.visualFocus; gap: -2; cornerRadius: height / 2 }

        contentItem: Icon {
            name: "apps"
            size: 22
            color: Theme.onSurface
        }

        // Outside the content item, which the control may make late: the count over the icon's
        // top right corner.
        Rectangle {
            objectName: "nimbUpdateBadge"
            visible: model.count > 0
            x: apps.width / 2 + 2
            y: 4
            width: Math.max(16, badgeText.implicitWidth + 8)
            height: 16
            radius: 8
            color: Theme.rose
            border.width: 1
            border.color: Theme.bars
            Label {
                id: badgeText
                objectName: "nimbUpdateBadgeText"
                anchors.centerIn: parent
                text: model.count
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Bold
                color: "white"
            }
        }
    }
}
