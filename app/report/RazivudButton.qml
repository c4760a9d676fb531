import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The "Razivud's Edits" button below a result: makes the reading's report and says where
// it went, or what failed. Its state belongs to one reading in one language.
ColumnLayout {
    id: report
    required property string kind
    required property var cast

    spacing: 6

    RazivudButtonState {
        id: reportState
        app: ElvaneApp
        kind: report.kind
        cast: report.cast
    }

    HudButton {
        objectName: "reportButton"
        kind: HudButton.Outlined
        text: Tr.t("Razivud's Edits")
        iconName: "edit_note"
        iconColor: Theme.amber
        busy: reportState.busy
        enabled: !reportState.busy
        onClicked: reportState.open()
        Layout.alignment: Qt.AlignLeft
    }
    Label {
        objectName: "reportMessage"
        visible: text.length > 0
        text: reportState.message
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        color: Theme.muted
        font.pixelSize: 12
        Layout.fillWidth: true
    }
}
