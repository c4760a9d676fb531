import QtQuick
import Elvane

// One glyph of the bundled Material icon font, named by its ligature ("history", "grain").
Text {
    property string name
    property real size: 24

    text: name
    color: Theme.onSurface
    font.family: Theme.iconFont
    font.pixelSize: size
    textFormat: Text.PlainText
    renderType: Text.QtRendering
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
