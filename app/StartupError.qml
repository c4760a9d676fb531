import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// Shown instead of the app when the divination data installed with it cannot be used.
Rectangle {
    id: root
    required property string message

    color: Theme.scaffold
    implicitWidth: 640
    implicitHeight: 360

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 16

        Icon {
            name: "error_outline"
            size: 48
            color: Theme.rose
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            objectName: "startupTitle"
            text: Tr.t("Elvane cannot start")
            font.pixelSize: 22
            font.weight: Font.ExtraBold
            color: Theme.onSurface
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            text: Tr.t("Please reinstall the app.")
            color: Theme.muted
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        HudButton {
            objectName: "closeButton"
            text: Tr.t("Close")
            Layout.alignment: Qt.AlignHCenter
            onClicked: Qt.exit(2)
        }
    }
}
