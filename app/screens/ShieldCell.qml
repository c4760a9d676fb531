import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// One figure of the shield chart: label, dots and name on a small glowing panel.
HudPanel {
    id: cell

    required property string label
    required property list<int> rows
    required property string name
    required property color color
    required property bool big

    tint: color
    glow: big ? 0.6 : 0.15
    radius: 10
    implicitWidth: big ? 120 : 76
    implicitHeight: column.implicitHeight + 16

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 2

        Label {
            text: cell.label
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Theme.muted
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        FigureDots {
            rows: cell.rows
            size: cell.big ? 40 : 26
            color: cell.color
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: cell.name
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
