pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Elvane

// Help and support: ask a question about the app, search and read the help topics (fresh from
// the family server, or the copy kept on this device), contact support, or open the full help
// centre on the web. Everything the server writes is shown as plain text.
Page {
    id: page
    objectName: "nimbHelpPage"

    signal back()

    background: Rectangle { color: Theme.scaffold }

    NimbHelpPageState {
        id: help
        app: ElvaneApp
    }

    // A dense single-line input with an icon or a hint of its own; the look is all our own.
    component HelpField: T.TextField {
        id: field
        property string hint
        property string iconName
        property bool faulty: false // marked as the field a problem is about

        implicitWidth: Math.max(implicitBackgroundWidth, contentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight, contentHeight + topPadding + bottomPadding)
        verticalAlignment: TextInput.AlignVCenter
        color: Theme.onSurface
        selectionColor: Theme.alpha(Theme.accent, 0.4)
        selectedTextColor: Theme.onSurface
        font.pixelSize: 14
        leftPadding: iconName !== "" ? 40 : 12
        rightPadding: 12
        topPadding: 10
        bottomPadding: 10
        Accessible.name: hint

        background: Rectangle {
            implicitHeight: 42
            radius: 10
            color: Theme.input
            border.width: field.activeFocus || field.faulty ? 1.6 : 1
            border.color: field.faulty ? Theme.rose : field.activeFocus ? Theme.accent : Theme.border

            Icon {
                visible: field.iconName !== ""
                name: field.iconName
                size: 20
                color: field.activeFocus ? Theme.accent : Theme.muted
                anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            }
            Label {
                visible: field.text.length === 0
                text: field.hint
                textFormat: Text.PlainText
                color: Theme.muted
                font.pixelSize: 14
                elide: Text.ElideRight
                x: field.leftPadding
                width: parent.width - x - field.rightPadding
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // A heading and its items, each after its number or bullet; left out without items.
    component TopicSection: ColumnLayout {
        id: section
        property string heading
        property list<string> items
        property bool numbered: false

        visible: items.length > 0
        spacing: 4

        Label {
            text: section.heading
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: Theme.onSurface
            Layout.topMargin: 6
            Layout.fillWidth: true
        }
        Repeater {
            model: section.items
            delegate: Label {
                id: item
                required property int index
                required property string modelData
                text: (section.numbered ? (item.index + 1) + "." : "•") + " " + item.modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 14
                color: Theme.onSurface
                Layout.fillWidth: true
            }
        }
    }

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
                objectName: "helpTitle"
                text: "🛟 " + Tr.rt("Help & support")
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

    HudBackground {
        anchors.fill: parent
        primary: Theme.accent
        secondary: Theme.secondary
        background: Theme.scaffold
        dark: Theme.dark

        NimbKeepInView { flickable: cards }

        CardsPage {
            id: cards
            objectName: "helpCards"
            anchors.fill: parent

            HudPanel {
                objectName: "askCard"
                glow: 0.3
                implicitHeight: askColumn.implicitHeight + 32
                Layout.fillWidth: true

                ColumnLayout {
                    id: askColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
                    spacing: 12

                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        HelpField {
                            id: askField
                            objectName: "nimb-help-ask"
                            hint: Tr.rt("Ask a question about this app")
                            Layout.fillWidth: true
                            onAccepted: if (help.ask(text)) clear()
                        }
                        HudButton {
                            objectName: "askButton"
                            // While a question waits the spinner stands in for the label.
                            text: help.busy ? "" : Tr.rt("Ask")
                            Accessible.name: Tr.rt("Ask")
                            busy: help.busy
                            enabled: !help.busy
                            Layout.minimumWidth: 88
                            onClicked: if (help.ask(askField.text)) askField.clear()
                        }
                    }

                    Repeater {
                        model: help.chats
                        delegate: ColumnLayout {
                            id: chat
                            required property int index
                            required property string question
                            required property bool answered
                            required property string answer
                            required property list<string> sourceIds
                            required property list<string> sourceTitles

                            objectName: "chat" + chat.index
                            spacing: 6
                            Layout.fillWidth: true

                            Label {
                                objectName: "chatQuestion"
                                text: "❓ " + chat.question
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: Theme.onSurface
                                Layout.fillWidth: true
                            }
                            Label {
                                objectName: "chatAnswer"
                                visible: chat.answered && chat.answer.length > 0
                                text: chat.answer
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                color: Theme.muted
                                Layout.fillWidth: true
                            }
                            Flow {
                                visible: chat.sourceTitles.length > 0
                                spacing: 6
                                Layout.fillWidth: true
                                Repeater {
                                    model: chat.sourceTitles
                                    delegate: T.AbstractButton {
                                        id: chip
                                        required property int index
                                        required property string modelData

                                        objectName: "sourceChip" + chip.index
                                        implicitWidth: implicitContentWidth + leftPadding + rightPadding
                                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                                        leftPadding: 10
                                        rightPadding: 10
                                        topPadding: 5
                                        bottomPadding: 5
                                        hoverEnabled: true
                                        focusPolicy: Qt.StrongFocus
                                        text: "📖 " + chip.modelData
                                        Accessible.name: text
                                        Keys.onReturnPressed: clicked()
                                        Keys.onEnterPressed: clicked()
                                        onClicked: {
                                            help.openSource(chat.sourceIds[chip.index])
                                            cards.contentY = Math.max(0, Math.min(searchField.y,
                                                cards.contentHeight - cards.height))
                                        }

                                        background: Rectangle {
                                            radius: 14
                                            color: chip.hovered ? Qt.lighter(Theme.chip, 1.25) : Theme.chip
                                            border.width: chip.visualFocus ? 2 : 1
                                            border.color: chip.visualFocus ? Theme.alpha(Theme.accent, 0.7) : Theme.border
                                        }
                                        contentItem: Label {
                                            text: chip.text
                                            textFormat: Text.PlainText
                                            font.pixelSize: 12
                                            color: Theme.onSurface
                                            horizontalAlignment: Text.AlignHCenter
                                            verticalAlignment: Text.AlignVCenter
                                        }
                                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Label {
                objectName: "offlineNotice"
                visible: help.offline
                text: help.offlineNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.rose
                Layout.fillWidth: true
            }

            HelpField {
                id: searchField
                objectName: "nimb-help-search"
                hint: Tr.rt("Search help")
                iconName: "search"
                Layout.fillWidth: true
                onTextChanged: help.query = text
                Connections {
                    target: help
                    // A source chip clears the search.
                    function onQueryChanged() {
                        if (searchField.text !== help.query)
                            searchField.text = help.query
                    }
                }
            }

            Repeater {
                model: help.topics
                delegate: HudPanel {
                    id: card
                    required property int index
                    required property nimbHelpTopic topic
                    required property string key
                    required property bool expanded

                    objectName: "topicCard" + card.index
                    glow: 0.2
                    tint: card.expanded ? Theme.accent : Theme.secondary
                    implicitHeight: cardColumn.implicitHeight + 24
                    Layout.fillWidth: true

                    ColumnLayout {
                        id: cardColumn
                        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                        spacing: 4

                        T.AbstractButton {
                            id: cardHead
                            objectName: "topicHead"
                            hoverEnabled: true
                            focusPolicy: Qt.StrongFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: card.topic.title
                            Layout.fillWidth: true
                            implicitHeight: implicitContentHeight + topPadding + bottomPadding
                            topPadding: 4
                            bottomPadding: 4
                            onClicked: help.setExpanded(card.key, !card.expanded)
                            Keys.onReturnPressed: clicked()
                            Keys.onEnterPressed: clicked()

                            background: Rectangle {
                                radius: 10
                                color: cardHead.hovered ? Theme.alpha(Theme.accent, 0.06) : "transparent"
                                border.width: cardHead.visualFocus ? 2 : 0
                                border.color: Theme.alpha(Theme.accent, 0.7)
                            }
                            contentItem: RowLayout {
                                spacing: 12
                                Text {
                                    text: card.topic.icon
                                    textFormat: Text.PlainText
                                    font.family: Theme.emojiFont
                                    font.pixelSize: 22
                                    color: Theme.onSurface
                                    Layout.alignment: Qt.AlignTop
                                    Layout.topMargin: 4
                                }
                                ColumnLayout {
                                    spacing: 2
                                    Layout.fillWidth: true
                                    Label {
                                        objectName: "topicTitle"
                                        text: card.topic.title
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                        color: Theme.onSurface
                                        Layout.fillWidth: true
                                    }
                                    Label {
                                        text: card.topic.summary
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        color: Theme.muted
                                        Layout.fillWidth: true
                                    }
                                }
                                Icon {
                                    name: card.expanded ? "expand_less" : "expand_more"
                                    color: Theme.muted
                                }
                            }
                        }

                        ColumnLayout {
                            objectName: "topicBody"
                            visible: card.expanded
                            spacing: 4
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                            Layout.bottomMargin: 4

                            Label {
                                visible: card.topic.purpose.length > 0
                                text: card.topic.purpose
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                color: Theme.onSurface
                                Layout.fillWidth: true
                            }
                            TopicSection {
                                heading: Tr.rt("Steps")
                                items: card.topic.steps
                                numbered: true
                                Layout.fillWidth: true
                            }
                            TopicSection {
                                heading: Tr.rt("How it works")
                                items: card.topic.flow
                                Layout.fillWidth: true
                            }
                            TopicSection {
                                heading: Tr.rt("Tips")
                                items: card.topic.tips
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
            }

            RowLayout {
                objectName: "noMatches"
                visible: help.noMatches
                spacing: 12
                Layout.fillWidth: true
                Label {
                    text: Tr.rt("No help topics match your search.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: Theme.muted
                    Layout.fillWidth: true
                }
                HudButton {
                    objectName: "clearSearchButton"
                    kind: HudButton.Outlined
                    text: Tr.rt("Clear search")
                    onClicked: {
                        help.query = ""
                        searchField.forceActiveFocus(Qt.OtherFocusReason)
                    }
                }
            }

            Flow {
                spacing: 8
                Layout.fillWidth: true
                HudButton {
                    id: contactButton
                    objectName: "contactButton"
                    kind: HudButton.Outlined
                    text: "🎫 " + Tr.rt("Contact support")
                    onClicked: contactDialog.open()
                }
                HudButton {
                    objectName: "helpCenterButton"
                    kind: HudButton.Text
                    text: "📚 " + Tr.rt("Open the full Help Center")
                    onClicked: help.openHelpCenter()
                }
            }
        }
    }

    Dialog {
        id: contactDialog
        objectName: "contactDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(480, (parent ? parent.width : 480) - 32)
        height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 32)
        modal: true
        title: Tr.rt("Contact support")
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // The fields exist only while the dialog is open: each opening starts empty. A ticket that
        // could not be sent keeps them, so that it can be sent again.
        onAboutToShow: {
            help.clearProblem()
            nameField.clear()
            contactField.clear()
            messageField.clear()
            nameField.forceActiveFocus()
        }
        // Back to the button that opened it, so the page's keys (Escape among them) work at once.
        onClosed: contactButton.forceActiveFocus(Qt.OtherFocusReason)
        function send() {
            if (help.sendTicket(nameField.text, contactField.text, messageField.text) === "")
                return
            if (help.contactAtFault)
                contactField.forceActiveFocus()
            else if (help.messageAtFault)
                messageField.forceActiveFocus()
        }
        Connections {
            target: help
            function onTicketSent() { contactDialog.accept() }
        }

        background: Rectangle {
            color: Theme.surface
            radius: 18
            border.color: Theme.alpha(Theme.accent, 0.35)
        }
        Overlay.modal: Rectangle { color: Theme.alpha("#000000", 0.6) }
        header: Label {
            text: contactDialog.title
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            color: Theme.onSurface
            wrapMode: Text.Wrap
            padding: 24
            bottomPadding: 8
        }
        // The fields scroll when the window is too low for all of them, and the one that takes
        // the keyboard comes into sight.
        Flickable {
            id: formView
            objectName: "contactForm"
            anchors.fill: parent
            contentWidth: width
            contentHeight: form.implicitHeight
            implicitHeight: form.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            // Inside the form's view: a second child of the dialog would take its size away.
            NimbKeepInView { flickable: formView }

            ColumnLayout {
                id: form
                width: parent.width
                spacing: 6

                Label {
                    text: Tr.rt("Your name")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: 12
                }
                HelpField {
                    id: nameField
                    objectName: "contactName"
                    hint: Tr.rt("Your name")
                    Layout.fillWidth: true
                    Layout.bottomMargin: 6
                }
                Label {
                    text: Tr.rt("Phone or email")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: 12
                }
                HelpField {
                    id: contactField
                    objectName: "contactContact"
                    hint: Tr.rt("Phone or email")
                    inputMethodHints: Qt.ImhNoAutoUppercase
                    Layout.fillWidth: true
                    Layout.bottomMargin: 6
                    faulty: help.contactAtFault
                    onTextEdited: help.clearProblem()
                }
                Label {
                    text: Tr.rt("Your message")
                    textFormat: Text.PlainText
                    color: Theme.muted
                    font.pixelSize: 12
                }
                T.TextArea {
                    id: messageField
                    objectName: "contactMessage"
                    readonly property real lineHeight: font.pixelSize * 1.45
                    wrapMode: TextEdit.Wrap
                    color: Theme.onSurface
                    selectionColor: Theme.alpha(Theme.accent, 0.4)
                    selectedTextColor: Theme.onSurface
                    font.pixelSize: 14
                    padding: 12
                    Accessible.name: Tr.rt("Your message")
                    // Tab moves on instead of writing a tab into the message.
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: contactCancel
                    KeyNavigation.backtab: contactField
                    // Three lines at least, six at most; a longer message scrolls the form.
                    implicitHeight: Math.min(Math.max(contentHeight, 3 * lineHeight), 6 * lineHeight)
                                    + topPadding + bottomPadding
                    Layout.fillWidth: true
                    onTextChanged: if (activeFocus) help.clearProblem()
                    background: Rectangle {
                        radius: 10
                        color: Theme.input
                        border.width: messageField.activeFocus || help.messageAtFault ? 1.6 : 1
                        border.color: help.messageAtFault ? Theme.rose
                                    : messageField.activeFocus ? Theme.accent : Theme.border
                    }
                }
                // Room for two lines is kept, so the buttons stay put when a message comes.
                Item {
                    implicitHeight: Math.max(problemLabel.implicitHeight, 2 * problemLabel.font.pixelSize * 1.4)
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Label {
                        id: problemLabel
                        objectName: "contactProblem"
                        visible: help.problem.length > 0
                        width: parent.width
                        text: help.problem
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Theme.rose
                    }
                }
            }
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true; Layout.bottomMargin: 16 }
            HudButton {
                id: contactCancel
                objectName: "contactCancel"
                kind: HudButton.Text
                text: Tr.rt("Cancel")
                onClicked: contactDialog.reject()
                Layout.bottomMargin: 16
            }
            HudButton {
                objectName: "contactSend"
                text: help.sending ? "" : Tr.rt("Send")
                Accessible.name: Tr.rt("Send")
                busy: help.sending
                enabled: !help.sending
                Layout.minimumWidth: 88
                onClicked: contactDialog.send()
                Layout.rightMargin: 24
                Layout.bottomMargin: 16
            }
        }
    }

    focus: true
    Keys.onEscapePressed: page.back()
}
