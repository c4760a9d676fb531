import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Elvane

// The optional question: an outlined field with a question-mark icon and a label that
// floats to the border once the field is focused or filled. Built on the bare text field
// template: the look is all our own (the text input draws its own blinking cursor).
T.TextField {
    id: field

    property string label: Tr.t("Your question (optional)")
    readonly property bool floating: activeFocus || text.length > 0

    objectName: "questionField"
    implicitWidth: Math.max(implicitBackgroundWidth, contentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, contentHeight + topPadding + bottomPadding)
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.onSurface
    selectionColor: Theme.alpha(Theme.accent, 0.4)
    selectedTextColor: Theme.onSurface
    font.pixelSize: 15
    leftPadding: 44
    rightPadding: 14
    topPadding: 14
    bottomPadding: 14
    Accessible.name: label
    inputMethodHints: Qt.ImhNone

    background: Rectangle {
        implicitHeight: 52
        radius: 12
        color: Theme.input
        border.width: field.activeFocus ? 1.6 : 1
        border.color: field.activeFocus ? Theme.accent : Theme.border

        Icon {
            name: "help_outline"
            size: 20
            color: field.activeFocus ? Theme.accent : Theme.muted
            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
        }
        Label {
            text: field.label
            textFormat: Text.PlainText
            color: field.activeFocus ? Theme.accent : Theme.muted
            font.pixelSize: field.floating ? 11 : 15
            x: field.floating ? 14 : 44
            y: field.floating ? -height / 2 : (parent.height - height) / 2
            width: Math.min(implicitWidth, parent.width - x - 14)
            elide: Text.ElideRight
            Behavior on y { NumberAnimation { duration: 120 } }
            Behavior on font.pixelSize { NumberAnimation { duration: 120 } }
            Rectangle {
                // masks the border behind the floating label
                anchors { fill: parent; leftMargin: -4; rightMargin: -4 }
                z: -1
                visible: field.floating
                color: Theme.input
            }
        }
    }
}
