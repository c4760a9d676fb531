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
        id: reportButton
        objectName: "reportButton"
        kind: HudButton.Outlined
        text: Tr.t("Razivud's Edits")
        iconName: "edit_note"
        iconColor: Theme.amber
        busy: reportState.busy
        enabled: !reportState.busy
        onClicked: reportState.open()
        Layout.alignment: Qt.AlignLeft
        HudToolTip {
            visible: reportButton.hovered
            text: Tr.t("Makes a PDF report of this reading and saves it in your documents.")
        }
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
    // Once a report is saved, what can be done with it comes into sight.
    PageScroll { id: scroll }
    Connections {
        target: reportState
        function onMessageChanged() {
            if (reportState.savedPath.length > 0)
                scroll.show(savedRow)
        }
    }
    RowLayout {
        id: savedRow
        visible: reportState.savedPath.length > 0
        spacing: 4
        HudButton {
            objectName: "openReportButton"
            kind: HudButton.Text
            text: Tr.t("Open")
            iconName: "open_in_new"
            padding: 6
            onClicked: reportState.openSaved()
        }
        HudButton {
            objectName: "showReportFolderButton"
            kind: HudButton.Text
            text: Tr.t("Show in folder")
            iconName: "folder_open"
            padding: 6
            onClicked: reportState.showSavedInFolder()
        }
    }
}
