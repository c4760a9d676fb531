import QtQuick
import QtQuick.Controls
import Elvane

// The magnifier around all pages: from 1 to `maximumScale` times with Ctrl + wheel or a pinch,
// on top of the app's page zoom. Above 1.01 the pages pan by dragging and a pill at the top right
// shows the magnification and brings it back to 100% at once (the page zoom stays).
Item {
    id: zoom

    default property alias content: canvas.data
    property real maximumScale: 4
    // Off while something above the app (the placements' pop-up) takes all input.
    property bool interactive: true
    readonly property real zoomScale: zoomState.scale

    objectName: "nimb-zoom"
    clip: true

    NimbZoomState {
        id: zoomState
        maximumScale: zoom.maximumScale
        viewSize: Qt.size(zoom.width, zoom.height)
    }

    // The pages, laid out at the view's own size and transformed as a whole.
    Item {
        id: canvas
        width: zoom.width
        height: zoom.height
        transform: Matrix4x4 {
            matrix: zoomState.matrix
        }
    }

    // Above the pages, so that a Ctrl + wheel or a pinch reaches the zoom before any list beneath
    // scrolls with it; everything else passes through to the pages.
    Item {
        anchors.fill: parent

        WheelHandler {
            target: null
            enabled: zoom.interactive
            acceptedModifiers: Qt.ControlModifier
            onWheel: event => zoomState.zoomBy(Math.pow(2, event.angleDelta.y / 480),
                                               Qt.point(event.x, event.y))
        }
        PinchHandler {
            id: pinch
            property real last: 1
            target: null
            enabled: zoom.interactive
            onActiveChanged: last = 1
            // activeScale counts from the gesture's start; the zoom takes each step's share
            onUpdated: {
                zoomState.zoomBy(activeScale / last, centroid.position)
                last = activeScale
            }
        }
        DragHandler {
            property vector2d last
            target: null
            enabled: zoom.interactive && zoomState.zoomed
            onActiveChanged: last = Qt.vector2d(0, 0)
            onTranslationChanged: {
                zoomState.panBy(Qt.point(activeTranslation.x - last.x, activeTranslation.y - last.y))
                last = activeTranslation
            }
        }
    }

    // Back to no magnification at once.
    function reset() {
        zoomState.reset()
    }

    AbstractButton {
        id: resetPill
        objectName: "nimb-zoom-reset"
        visible: zoomState.zoomed
        text: zoomState.resetText
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.top: parent.top
        anchors.topMargin: 6
        leftPadding: 12
        rightPadding: 14
        topPadding: 7
        bottomPadding: 7
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        Accessible.name: text
        onClicked: zoomState.reset()

        background: Item {
            Rectangle {
                // a soft shadow under the raised pill
                anchors.fill: parent
                anchors.topMargin: 2
                anchors.bottomMargin: -3
                radius: height / 2
                color: Qt.rgba(0, 0, 0, 0.28)
            }
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: resetPill.hovered ? Qt.rgba(0.12, 0.12, 0.12, 0.8) : Qt.rgba(0, 0, 0, 0.72)
                border.width: resetPill.visualFocus ? 2 : 0
                border.color: "white"
            }
        }
        contentItem: Row {
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "zoom_out_map"
                size: 18
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: resetPill.text
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                font.underline: false
            }
        }
    }
}
