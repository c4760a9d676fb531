import QtQuick
import Elvane

// The Tarot section.
TitleCard {
    icon: "style"
    title: Tr.t("Tarot")
}
