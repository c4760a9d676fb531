import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// The app's buttons: filled (accent), outlined or plain text, with an optional icon. Built on
// the bare button template: the look is all our own, so the style's button is never loaded.
T.Button {
    id: button

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    topInset: 6
    bottomInset: 6

    enum Kind { Filled, Outlined, Text }
    property int kind: HudButton.Filled
    property string iconName
    property color iconColor: kind === HudButton.Filled ? Theme.onAccent : Theme.accent
    property bool busy: false

    hoverEnabled: true
    EnterKey.activates: true
    Accessible.name: text
    padding: 12
    leftPadding: 18
    rightPadding: 18

    contentItem: RowLayout {
        spacing: 8
        opacity: button.enabled ? 1 : 0.5 // with the background's, a disabled button reads as one
        Loader {
            // made only while busy: most buttons never are
            active: button.busy
            visible: active
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            sourceComponent: BusyIndicator {
                running: true
                padding: 0
            }
        }
        Icon {
            visible: !button.busy && button.iconName !== ""
            name: button.iconName
            size: 18
            color: button.iconColor
        }
        Label {
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: button.kind === HudButton.Filled ? Font.ExtraBold : Font.Bold
            font.letterSpacing: button.kind === HudButton.Filled ? 1.0 : 0.6
            color: button.kind === HudButton.Filled ? Theme.onAccent : Theme.accent
            Layout.fillWidth: true
        }
    }

    background: Rectangle {
        implicitHeight: 44
        radius: 12
        opacity: button.enabled ? 1 : 0.5
        color: button.kind === HudButton.Filled
               ? (button.down ? Qt.darker(Theme.accent, 1.15) : button.hovered ? Qt.lighter(Theme.accent, 1.08) : Theme.accent)
               : (button.hovered ? Theme.alpha(Theme.accent, 0.10) : "transparent")
        border.width: button.kind === HudButton.Outlined ? 1 : 0
        border.color: Theme.alpha(Theme.accent, 0.6)
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 14
            color: "transparent"
            border.width: 2
            border.color: Theme.alpha(Theme.accent, 0.7)
            visible: button.visualFocus
        }
    }

    HoverHandler {
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
    }
}
