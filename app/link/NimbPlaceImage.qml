import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// An image item: the picture (only from http or https; one that fails takes no space), which
// may open a link, and its caption.
ColumnLayout {
    id: image

    required property nimbPlace place
    required property bool compact
    required property color foreground

    spacing: 6

    Image {
        id: picture
        objectName: "nimb-place-image-" + image.place.id
        source: image.place.picture
        visible: status === Image.Ready
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        Accessible.role: Accessible.Graphic
        Accessible.name: image.place.alt
        Layout.fillWidth: true
        // Compact: a box 110 high. Full-size: the picture's own height, or less where the
        // width would not hold it.
        Layout.preferredHeight: image.compact ? 110
            : Math.min(implicitHeight, width * implicitHeight / Math.max(1, implicitWidth))

        TapHandler {
            enabled: image.place.link.length > 0
            onTapped: NimbPlaces.open(image.place.link)
        }
        HoverHandler {
            enabled: image.place.link.length > 0
            cursorShape: Qt.PointingHandCursor
        }
    }
    Label {
        visible: text.length > 0
        text: image.place.caption
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.onSurface
        font.pixelSize: 12
        Layout.fillWidth: true
    }
}
