pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The language menu: one item per language in its own script, the current one checked. It stays
// below the title bar and scrolls, with its scroll bar showing, when the window is too short.
HudMenu {
    id: menu
    objectName: "languageMenu"
    width: 220
    topMargin: 60 // below the title bar

    // Opens with the current language under the keys.
    function openAtCurrent() {
        open()
        currentIndex = I18n.langIndex
    }

    // The items (48 each) do not all fit in the window's height.
    readonly property bool scrolls: I18n.languages.length * 48 + topPadding + bottomPadding > height

    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: menu.scrolls
        clip: true
        currentIndex: menu.currentIndex
        // Always shown while the list is longer than the menu: the sign that there is more.
        ScrollBar.vertical: ScrollBar {
            policy: menu.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            minimumSize: 0.1
        }
    }

    Repeater {
        model: I18n.languages
        delegate: HudMenuItem {
            id: item
            required property var modelData
            readonly property bool current: modelData.code === I18n.lang
            objectName: "language_" + modelData.code
            height: 48
            width: menu.width
            text: modelData.nativeName
            Accessible.role: Accessible.MenuItem
            Accessible.checkable: true
            Accessible.checked: current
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
                    color: item.current ? Theme.accent : Theme.onSurface
                    font.weight: item.current ? Font.Bold : Font.Normal
                    Layout.fillWidth: true
                }
            }
        }
    }
}
