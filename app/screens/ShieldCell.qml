import QtQuick
import QtQuick.Layouts
import Elvane

// One figure of the shield chart: label, dots and name on a small glowing panel. Label and name
// take up to two lines and then shrink, so no name is cut. Activating the cell (click, Enter,
// Space) asks for the figure's reading.
HudPanel {
    id: cell

    required property string label
    required property list<int> rows
    required property string name
    required property color color
    required property bool big
    required property string english
    required property string planetTag
    required property string elementTag
    required property string reading
    required property string advice
    signal activated()

    objectName: big ? "judgeCell" : ""
    tint: color
    glow: big ? 0.6 : 0.15
    radius: 10
    implicitWidth: big ? 120 : 76
    implicitHeight: column.implicitHeight + 16
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label + ": " + name + " (" + english + ")"
    EnterKey.activates: true
    Keys.onSpacePressed: cell.activated()

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 6 }
        spacing: 2

        // Two lines of the label's size at most; a word longer than the line makes it smaller.
        component TwoLines: Text {
            id: twoLines
            property real size: 10
            // The largest size, down to 6 px, at which the whole text takes two lines at most.
            function fit() {
                font.pixelSize = size
                while (truncated && font.pixelSize > 6)
                    font.pixelSize -= 1
            }
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            onTextChanged: fit()
            onWidthChanged: fit()
            onSizeChanged: fit()
            Component.onCompleted: fit()
            Layout.fillWidth: true
            Layout.preferredHeight: Math.ceil(size * 2.6)
        }

        TwoLines {
            text: cell.label
            size: 10
            color: Theme.muted
        }
        FigureDots {
            rows: cell.rows
            size: cell.big ? 40 : 26
            color: cell.color
            Layout.alignment: Qt.AlignHCenter
        }
        TwoLines {
            // a line may end after a hyphen whatever the script around it
            text: cell.name.replace(/-/g, "-\u200B")
            size: cell.big ? 14 : 11
            font.weight: Font.ExtraBold
            color: Theme.onSurface
        }
    }

    FocusRing { shown: cell.activeFocus; cornerRadius: 10 }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler { onTapped: cell.activated() }
    HudToolTip {
        visible: hover.hovered
        text: cell.name + " (" + cell.english + ")"
    }
}
