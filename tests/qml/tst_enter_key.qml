import QtQuick
import QtTest
import Elvane

// Enter on a control is Space: a press while held, a click when let go; a key the control does
// not take goes on to the items around it.
TestCase {
    id: testCase
    name: "EnterKey"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: formComponent
        FocusScope {
            property alias button: button
            property int formEnters: 0
            width: 300
            height: 200
            Keys.onReturnPressed: formEnters++
            Keys.onEnterPressed: formEnters++
            HudButton {
                id: button
                property int clicks: 0
                text: "Cast the figures"
                focus: true
                onClicked: clicks++
            }
        }
    }
    // A card already face up: it lets Space go by, and so Enter.
    Component {
        id: cardFormComponent
        FocusScope {
            property alias button: card
            property int formEnters: 0
            width: 300
            height: 200
            Keys.onReturnPressed: formEnters++
            Keys.onEnterPressed: formEnters++
            TarotCard {
                id: card
                property int clicks: 0
                focus: true
                tappable: false
                onTapped: clicks++
            }
        }
    }

    function makeForm(component) {
        const form = createTemporaryObject(component, testCase)
        verify(form)
        form.forceActiveFocus()
        tryVerify(() => form.button.activeFocus)
        return form
    }

    function test_enter_data() {
        return [
            { tag: "Return", form: formComponent, key: Qt.Key_Return, modifiers: Qt.NoModifier, clicks: 1, formEnters: 0 },
            { tag: "keypad Enter", form: formComponent, key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, clicks: 1, formEnters: 0 },
            { tag: "Ctrl+Return", form: formComponent, key: Qt.Key_Return, modifiers: Qt.ControlModifier, clicks: 0, formEnters: 1 },
            { tag: "Shift+Enter", form: formComponent, key: Qt.Key_Enter, modifiers: Qt.ShiftModifier | Qt.KeypadModifier, clicks: 0, formEnters: 1 },
            { tag: "card face up", form: cardFormComponent, key: Qt.Key_Return, modifiers: Qt.NoModifier, clicks: 0, formEnters: 1 },
        ]
    }

    function test_enter(data) {
        const form = makeForm(data.form)
        keyClick(data.key, data.modifiers)
        compare(form.button.clicks, data.clicks)
        compare(form.formEnters, data.formEnters)
    }

    // Held down, the button looks pressed and has not clicked yet, as with Space.
    function test_heldEnterPressesUntilLetGo() {
        const form = makeForm(formComponent)
        keyPress(Qt.Key_Return)
        verify(form.button.down)
        compare(form.button.clicks, 0)
        keyRelease(Qt.Key_Return)
        verify(!form.button.down)
        compare(form.button.clicks, 1)
    }
}
