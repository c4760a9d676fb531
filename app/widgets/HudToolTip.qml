import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elvane

// A tooltip in the app's own look. Put one in a control:
//   HudToolTip { text: ...; visible: control.hovered }
T.ToolTip {
    id: tip

    x: parent ? (parent.width - implicitWidth) / 2 : 0
    y: -implicitHeight - 6
    delay: 600
    timeout: 6000
    padding: 8
    leftPadding: 10
    rightPadding: 10
    implicitWidth: Math.min(320, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    margins: 6
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent | T.Popup.CloseOnReleaseOutsideParent

    contentItem: Text {
        text: tip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Theme.onSurface
    }
    background: Rectangle {
        color: Theme.surfaceHighest
        radius: 8
        border.color: Theme.alpha(Theme.accent, 0.4)
    }
}
