import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The report button below a result. The report itself is made by the report service.
RowLayout {
    id: report
    required property string kind
    required property var cast

    HudButton {
        objectName: "reportButton"
        kind: HudButton.Outlined
        text: Tr.t("Razivud's Edits")
        iconName: "edit_note"
        iconColor: Theme.amber
    }
    Item { Layout.fillWidth: true }
}
