import QtQuick
import QtQuick.Controls
import Elvane

// Headline text that glows in its own colour.
Label {
    id: glowText
    property real size: 20

    textFormat: Text.PlainText
    font.pixelSize: size
    font.weight: Font.ExtraBold
    font.letterSpacing: 0.3

    TextGlow {
        anchors.fill: parent
        z: -1
        text: glowText.text
        font: glowText.font
        wrap: glowText.wrapMode !== Text.NoWrap
        elide: glowText.elide !== Text.ElideNone
        horizontalAlignment: glowText.effectiveHorizontalAlignment
        color: Theme.alpha(glowText.color, 0.55)
        blur: 12
    }
}
