import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// A plain notice (title, text, action) or a countdown (title, the time left, action).
ColumnLayout {
    id: notice

    required property nimbPlace place
    required property bool compact
    required property color foreground
    readonly property bool countdown: place.kind === "countdown"

    spacing: 6

    Label {
        visible: text.length > 0
        text: notice.place.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: notice.foreground
        font.pixelSize: 16
        font.weight: Font.Bold
        Layout.fillWidth: true
    }
    Label {
        visible: !notice.countdown && text.length > 0
        text: notice.place.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: notice.foreground
        font.pixelSize: 14
        Layout.fillWidth: true
    }
    Loader {
        // the countdown's timer lives only while its line is shown
        active: notice.countdown
        visible: active
        Layout.fillWidth: true
        Component.onCompleted: setSource("NimbCountdown.qml", {
            objectName: Qt.binding(() => "nimb-place-countdown-" + notice.place.id),
            until: Qt.binding(() => notice.place.until),
            after: Qt.binding(() => notice.place.after),
            colour: Qt.binding(() => notice.foreground)
        })
    }
    NimbPlaceButton {
        visible: notice.place.label.length > 0
        text: notice.place.label
        address: notice.place.url
        coloured: notice.place.coloured
        foreground: notice.foreground
    }
}
