import QtQuick
import Elvane

// One glyph of the bundled icon font, named by its ligature ("history", "grain"), `size`
// pixels square. Every icon is drawn from the font at one size and scaled to its own, so
// the font is opened once for all icons rather than once for each size.
Item {
    id: icon

    property string name
    property real size: 24
    property alias color: glyph.color

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        id: glyph
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: icon.size / 24
        text: icon.name
        color: Theme.onSurface
        font.family: Theme.iconFont
        font.pixelSize: 24
        textFormat: Text.PlainText
        renderType: Text.QtRendering
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
