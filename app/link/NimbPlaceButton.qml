import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// An item's action: filled (primary) or outlined, disabled without an address. On an item's
// own background a filled button is white with near-black text.
T.Button {
    id: button

    property string address
    property bool primary: true
    property bool coloured: false
    property color foreground: Theme.onSurface
    property string iconName
    readonly property color textColour: primary
        ? (coloured ? Qt.rgba(0, 0, 0, 0.87) : Theme.onAccent)
        : (coloured ? foreground : Theme.accent)

    enabled: address.length > 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.name: text
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: iconName !== "" ? 14 : 20
    rightPadding: 20
    topPadding: 8
    bottomPadding: 8

    onClicked: NimbPlaces.open(address)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: RowLayout {
        spacing: 8
        Icon {
            visible: button.iconName !== ""
            name: button.iconName
            size: 20
            color: button.textColour
        }
        Label {
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: button.textColour
            font.pixelSize: 14
            font.weight: Font.DemiBold
            Layout.fillWidth: true
        }
    }

    background: Rectangle {
        implicitHeight: 36
        implicitWidth: 64
        radius: height / 2
        opacity: button.enabled ? 1 : 0.45
        color: {
            if (!button.primary)
                return button.hovered ? Theme.alpha(button.textColour, 0.10) : "transparent"
            const base = button.coloured ? Qt.color("white") : Theme.accent
            return button.down ? Qt.darker(base, 1.12) : button.hovered ? Qt.lighter(base, 1.06) : base
        }
        border.width: button.primary ? 0 : 1
        border.color: Theme.alpha(button.textColour, 0.7)
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(button.coloured ? button.foreground : Theme.accent, 0.8)
            visible: button.visualFocus
        }
    }
}
