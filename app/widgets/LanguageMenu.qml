pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The language menu: one item per language in its own script, the current one checked.
Menu {
    id: menu
    objectName: "languageMenu"
    width: 220
    background: Rectangle {
        implicitWidth: 220
        color: Theme.surface
        radius: 12
        border.color: Theme.border
    }

    Repeater {
        model: I18n.languages
        delegate: MenuItem {
            id: item
            required property var modelData
            readonly property bool current: modelData.code === I18n.lang
            objectName: "language_" + modelData.code
            height: 48
            width: menu.width
            onTriggered: I18n.setLang(modelData.code)
            contentItem: RowLayout {
                spacing: 8
                Icon {
                    name: "check"
                    size: 16
                    color: Theme.accent
                    opacity: item.current ? 1 : 0
                    Layout.preferredWidth: 16
                }
                Label {
                    text: item.modelData.nativeName
                    textFormat: Text.PlainText
                    color: Theme.onSurface
                    Layout.fillWidth: true
                }
            }
        }
    }
}
