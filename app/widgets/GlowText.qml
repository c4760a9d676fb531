import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Elvane

// Headline text that glows in its own colour.
Label {
    id: glowText
    property real size: 20

    textFormat: Text.PlainText
    font.pixelSize: size
    font.weight: Font.ExtraBold
    font.letterSpacing: 0.3
    layer.enabled: true
    layer.effect: Glow {
        radius: 12
        samples: 25
        spread: 0.1
        color: Theme.alpha(glowText.color, 0.55)
        transparentBorder: true
    }
}
