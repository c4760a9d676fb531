import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The closing line of the reading screens.
Label {
    text: Tr.t("An elvane reflects the moment you ask — use it for reflection, not for decisions that need professional advice.")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    color: Theme.muted
    font.pixelSize: 12
    Layout.fillWidth: true
    Layout.bottomMargin: 8
}
