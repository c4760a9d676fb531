import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The title bar's language menu: translate icon and short label; one item per language.
ToolButton {
    id: button
    objectName: "languageButton"

    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: Tr.t("Language")
    Accessible.name: Tr.t("Language")
    // The menu, with the native names of every script, is made on first use, so start-up
    // does not load a font for each of them.
    onClicked: {
        menuLoader.active = true
        menuLoader.item.open()
    }

    contentItem: RowLayout {
        spacing: 3
        Icon {
            name: "translate"
            size: 20
            color: Theme.onSurface
        }
        Label {
            objectName: "languageShortLabel"
            text: I18n.shortLabel
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
    }

    Loader {
        id: menuLoader
        active: false
        sourceComponent: languageMenu
    }

    Component {
        id: languageMenu
    Menu {
        id: menu
        objectName: "languageMenu"
        y: button.height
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
                        opacity: parent.parent.current ? 1 : 0
                        Layout.preferredWidth: 16
                    }
                    Label {
                        text: parent.parent.modelData.nativeName
                        textFormat: Text.PlainText
                        color: Theme.onSurface
                        Layout.fillWidth: true
                    }
                }
            }
        }
    }
    }
}
