import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// A quotation and its author.
ColumnLayout {
    id: quote

    required property nimbPlace place
    required property bool compact
    required property color foreground

    spacing: 6

    Label {
        text: "“" + quote.place.text + "”"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: quote.foreground
        font.pixelSize: 16
        font.italic: true
        Layout.fillWidth: true
    }
    Label {
        visible: quote.place.by.length > 0
        text: "— " + quote.place.by
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: quote.foreground
        font.pixelSize: 12
        Layout.fillWidth: true
    }
}
