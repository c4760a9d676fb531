import QtQuick
import QtQuick.Layouts
import Elvane

// The placements around and over every page: its child (the zoomed pages) between the top and
// the bottom strip, and the first pop-up item over all of it. Starts the feed when made. The
// strips and the pop-up are made only while they have an item to show.
Item {
    id: host

    default property alias content: page.data
    // A pop-up is open: nothing beneath it may be used.
    readonly property bool blocking: NimbPlaces.hasPopup

    Component.onCompleted: NimbPlaces.start()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            active: NimbPlaces.top.length > 0
            visible: active
            z: 1 // its shadow falls on the page
            Layout.fillWidth: true
            Component.onCompleted: setSource("NimbPlaceStrip.qml", {
                objectName: "nimb-places-top",
                places: Qt.binding(() => NimbPlaces.top),
                maximumHeight: Qt.binding(() => host.height * 0.3)
            })
        }
        Item {
            id: page
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
        Loader {
            active: NimbPlaces.bottom.length > 0
            visible: active
            z: 1
            Layout.fillWidth: true
            Component.onCompleted: setSource("NimbPlaceStrip.qml", {
                objectName: "nimb-places-bottom",
                places: Qt.binding(() => NimbPlaces.bottom),
                maximumHeight: Qt.binding(() => host.height * 0.3)
            })
        }
    }

    Loader {
        active: NimbPlaces.hasPopup
        source: "NimbPlacesPopup.qml"
    }
}
