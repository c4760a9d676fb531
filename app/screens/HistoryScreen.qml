import QtQuick
import Elvane

// The My readings section.
TitleCard {
    icon: "history"
    title: Tr.t("My readings")
}
