import QtQuick
import Elvane

// The Ramal / Prashna section.
TitleCard {
    icon: "grain"
    title: Tr.t("Ramal / Prashna")
}
