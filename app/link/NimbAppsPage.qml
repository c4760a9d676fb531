pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Elvane

// The family apps page: connecting the profile with the other family apps, the updates of this
// app, and the family's other apps by section, each opening its web page.
Page {
    id: page
    objectName: "nimbAppsPage"

    signal back()

    NimbAppsPageModel {
        id: pageModel
        onNotice: text => Messages.show(text)
    }

    background: Rectangle { color: Theme.scaffold }

    header: ToolBar {
        height: 56
        background: Rectangle {
            color: Theme.bars
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Theme.alpha(Theme.accent, 0.35)
            }
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            spacing: 8
            ToolButton {
                objectName: "backButton"
                Accessible.name: Tr.t("Back")
                ToolTip.visible: hovered
                ToolTip.text: Tr.t("Back")
                contentItem: Icon { name: "arrow_back"; color: Theme.onSurface }
                onClicked: page.back()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
            }
            Label {
                objectName: "nimbAppsTitle"
                text: Tr.rt("TALVEN apps")
                textFormat: Text.PlainText
                font.pixelSize: 19
                font.weight: Font.ExtraBold
                font.letterSpacing: 1.2
                color: Theme.onSurface
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }

    BusyIndicator {
        objectName: "nimbAppsLoading"
        anchors.centerIn: parent
        running: !pageModel.loaded
        visible: running
    }

    NimbKeepInView { flickable: appsList }

    CardsPage {
        id: appsList
        objectName: "nimbAppsList"
        anchors.fill: parent
        visible: pageModel.loaded

        // Connecting this app's profile details with the family's other apps.
        SectionCard {
            objectName: "connectCard"
            icon: "hub"
            title: Tr.rt("Connect my TALVEN apps")
            Layout.fillWidth: true

            Label {
                text: Tr.rt("Shares these details with every TALVEN app on this device, so you enter them once.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.muted
                Layout.fillWidth: true
                Layout.bottomMargin: 10
            }
            Flow {
                objectName: "profileChips"
                visible: pageModel.profileChips.length > 0
                spacing: 8
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                Repeater {
                    model: pageModel.profileChips
                    delegate: Tag {
                        required property string modelData
                        text: modelData
                        tint: Theme.accent
                    }
                }
            }
            Label {
                objectName: "nothingToShare"
                visible: pageModel.profileChips.length === 0
                text: Tr.rt("Nothing to share yet — fill in your details in this app first.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.onSurface
                Layout.fillWidth: true
                Layout.bottomMargin: 6
            }
            HudButton {
                objectName: "connectButton"
                kind: HudButton.Outlined
                iconName: "link"
                busy: pageModel.connecting
                enabled: pageModel.canConnect
                text: Tr.rt("Connect")
                onClicked: pageModel.connectApps()
            }
        }

        // This app's update state, and any other app's.
        SectionCard {
            objectName: "updatesCard"
            icon: "system_update"
            title: Tr.rt("Updates")
            Layout.fillWidth: true

            trailing: Item {
                implicitWidth: 36
                implicitHeight: 36
                BusyIndicator {
                    objectName: "checkingIndicator"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    padding: 0
                    running: pageModel.checking
                    visible: running
                }
                ToolButton {
                    objectName: "checkAgainButton"
                    anchors.centerIn: parent
                    visible: !pageModel.checking
                    ToolTip.visible: hovered
                    ToolTip.text: Tr.rt("Check again")
                    Accessible.name: Tr.rt("Check again")
                    contentItem: Icon { name: "refresh"; size: 20; color: Theme.accent }
                    onClicked: pageModel.check()
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }

            component OfferRow: RowLayout {
                id: row
                property string emoji
                required property string title
                required property string status
                property bool offered: false
                property bool upToDate: !offered
                property bool failed: false
                signal update()
                signal retry()
                spacing: 12
                Layout.fillWidth: true
                Label {
                    visible: row.emoji.length > 0
                    text: row.emoji
                    textFormat: Text.PlainText
                    font.pixelSize: 26
                }
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        text: row.title
                        textFormat: Text.PlainText
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: Theme.onSurface
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "offerStatus"
                        text: row.status
                        textFormat: Text.PlainText
                        color: Theme.muted
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Icon {
                    objectName: "upToDateMark"
                    visible: row.upToDate
                    name: "check_circle"
                    color: "#4caf50"
                }
                HudButton {
                    objectName: "updateButton"
                    visible: row.offered
                    text: Tr.rt("Update")
                    onClicked: row.update()
                }
                HudButton {
                    objectName: "checkAgainTextButton"
                    visible: row.failed
                    kind: HudButton.Outlined
                    text: Tr.rt("Check again")
                    onClicked: row.retry()
                }
            }

            OfferRow {
                objectName: "selfOfferRow"
                emoji: pageModel.selfEmoji
                title: Tr.rt("This app")
                status: pageModel.selfStatus
                offered: pageModel.hasSelfOffer
                upToDate: !pageModel.hasSelfOffer && !pageModel.checking && !pageModel.checkFailed
                          && !pageModel.offersNoUpdates
                failed: pageModel.checkFailed && !pageModel.hasSelfOffer && !pageModel.offersNoUpdates
                onUpdate: pageModel.updateSelf()
                onRetry: pageModel.check()
            }
            Repeater {
                model: pageModel.otherOffers
                delegate: OfferRow {
                    required property int index
                    required property string name
                    title: name
                    offered: true
                    onUpdate: pageModel.updateOther(index)
                }
            }
            Label {
                objectName: "allUpToDate"
                visible: pageModel.allUpToDate
                text: Tr.rt("All your TALVEN apps are up to date.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.teal
                Layout.fillWidth: true
                Layout.topMargin: 10
            }
        }

        // The family's other apps, by section.
        Repeater {
            model: pageModel.catalogue
            delegate: ColumnLayout {
                id: entry
                required property bool heading
                required property string appId
                required property string emoji
                required property string title
                required property string text
                required property int count
                spacing: 0
                Layout.fillWidth: true
                Layout.topMargin: heading ? 12 : 0

                NimbSectionHeader {
                    visible: entry.heading
                    emoji: entry.emoji
                    title: entry.title
                    description: entry.text
                    count: entry.count
                    Layout.fillWidth: true
                }
                ItemDelegate {
                    id: tile
                    objectName: "appTile_" + entry.appId
                    visible: !entry.heading
                    padding: 12
                    hoverEnabled: true
                    // reached with Tab like every other control; Space or Enter opens the app
                    focusPolicy: Qt.StrongFocus
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Accessible.name: entry.title
                    Layout.fillWidth: true
                    background: Rectangle {
                        radius: 12
                        color: tile.hovered ? Theme.alpha(Theme.accent, 0.10) : Theme.alpha(Theme.surface, 0.85)
                        border.width: 1
                        border.color: Theme.border
                        FocusRing { shown: tile.visualFocus; cornerRadius: 12 }
                    }
                    onClicked: pageModel.openApp(entry.appId)
                    contentItem: RowLayout {
                        spacing: 14
                        Label {
                            text: entry.emoji
                            textFormat: Text.PlainText
                            font.pixelSize: 30
                            horizontalAlignment: Text.AlignHCenter
                            Layout.preferredWidth: 40
                        }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Label {
                                text: entry.title
                                textFormat: Text.PlainText
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: Theme.onSurface
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Label {
                                text: entry.text
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: Theme.muted
                                Layout.fillWidth: true
                            }
                        }
                        Icon {
                            name: "open_in_new"
                            size: 20
                            color: Theme.accent
                        }
                    }
                }
            }
        }
    }

    focus: true
    Keys.onEscapePressed: if (!NimbUpdateProgress.active) page.back()
}
