import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// One figure of the shield chart: label, dots and name on a small glowing panel.
HudPanel {
    id: cell

    required property var model // label, rows, name, color, big
    readonly property bool big: model.big === true
    readonly property color shade: model.color !== undefined && model.color !== null ? model.color : Theme.accent

    tint: shade
    glow: big ? 0.6 : 0.15
    radius: 10
    implicitWidth: big ? 120 : 76
    implicitHeight: column.implicitHeight + 16

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 2

        Label {
            text: cell.model.label
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Theme.muted
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        FigureDots {
            rows: cell.model.rows
            size: cell.big ? 40 : 26
            color: cell.shade
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: cell.model.name
            textFormat: Text.PlainText
            font.pixelSize: cell.big ? 14 : 11
            font.weight: Font.ExtraBold
            color: Theme.onSurface
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
    }
}
