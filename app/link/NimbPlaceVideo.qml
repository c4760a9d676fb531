import QtQuick
import QtQuick.Layouts
import Elvane

// A video item: one button that opens the video.
ColumnLayout {
    id: video

    required property nimbPlace place
    required property bool compact
    required property color foreground

    spacing: 6

    NimbPlaceButton {
        objectName: "nimb-place-video-" + video.place.id
        iconName: "play_circle_filled"
        text: video.place.title.length > 0 ? video.place.title : "▶"
        address: video.place.url
        coloured: video.place.coloured
        foreground: video.foreground
    }
}
