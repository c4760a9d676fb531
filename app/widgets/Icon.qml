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
    readonly property int drawnSize: 24 // the one size the font is drawn at

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Text {
        id: glyph
        anchors.centerIn: parent
        width: icon.drawnSize
        height: icon.drawnSize
        scale: icon.size / icon.drawnSize
        text: icon.name
        color: Theme.onSurface
        font.family: Theme.iconFont
        font.pixelSize: icon.drawnSize
        textFormat: Text.PlainText
        renderType: Text.QtRendering
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
