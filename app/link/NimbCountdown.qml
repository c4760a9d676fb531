import QtQuick
import QtQuick.Controls
import Elvane

// The time left until a countdown's target ("1d 2h 3m"), or its after text once the target has
// passed or when it cannot be read. Only this line is drawn again, twice a minute, and at the
// target itself.
Label {
    id: line

    required property string until
    required property string after
    required property color colour
    property int ticks: 0

    text: ticks >= 0 ? NimbPlaces.countdownText(until, after) : ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: colour
    font.pixelSize: 24
    font.weight: Font.ExtraBold

    Timer {
        objectName: "countdownTimer"
        interval: line.ticks >= 0 ? NimbPlaces.countdownWait(line.until) : 30000
        repeat: true
        running: true
        onTriggered: ++line.ticks
    }
}
