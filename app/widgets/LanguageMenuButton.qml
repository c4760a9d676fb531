import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The title bar's language menu: translate icon and short label; one item per language.
ToolButton {
    id: button
    objectName: "languageButton"

    Accessible.name: Tr.t("Language")
    EnterKey.activates: true
    HudToolTip {
        visible: button.hovered && !(menuLoader.item && (menuLoader.item as LanguageMenu).visible) // not over the open menu
        text: Tr.t("Language")
        y: button.height + 6
    }
    // The menu, with the native names of every script, is made on first use, so start-up
    // does not load a font for each of them.
    onClicked: {
        menuLoader.active = true
        const menu = menuLoader.item as LanguageMenu
        menu.openAtCurrent()
    }

    background: Rectangle {
        implicitWidth: 48
        implicitHeight: 40
        radius: 10
        color: button.down ? Theme.alpha(Theme.onSurface, 0.12) : button.hovered ? Theme.alpha(Theme.onSurface, 0.06) : "transparent"
        FocusRing { shown: button.visualFocus; cornerRadius: 10 }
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
        source: "LanguageMenu.qml"
        onLoaded: item.y = Qt.binding(() => button.height)
    }
}
