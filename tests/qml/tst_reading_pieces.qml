import QtQuick
import QtTest
import Elvane

// The size rules the reading pieces carry in QML.
TestCase {
    id: testCase
    name: "ReadingPieces"
    when: windowShown
    width: 800
    height: 600

    Component {
        id: cardComponent
        TarotCard {}
    }
    Component {
        id: cellComponent
        ShieldCell {
            label: "Mother 1"
            rows: [1, 2, 2, 1]
            name: "Lahyan"
            color: "#e879f9"
            english: "Joy"
            planetTag: "Planet: Jupiter"
            elementTag: "Element: Fire"
            reading: "The figure of gladness."
            advice: "Advice: Go ahead."
        }
    }

    function test_cardIsOneAndSixtyFiveHundredthsAsTallAsWide_data() {
        return [{ tag: "narrowest", width: 80 }, { tag: "middle", width: 106.67 }, { tag: "widest", width: 186.67 }]
    }

    function test_cardIsOneAndSixtyFiveHundredthsAsTallAsWide(data) {
        const card = createTemporaryObject(cardComponent, testCase, { cardWidth: data.width })
        verify(card)
        compare(card.width, data.width)
        fuzzyCompare(card.height, data.width * 1.65, 0.001)
    }

    // Every figure name and chart label fits its cell whole, in every language: up to two lines,
    // then smaller, never cut.
    function test_cellTextsFitWhole_data() {
        const names = ["Lahyan", "Qabz-ul-Dakhil", "Qabz-ul-Kharij", "Jamaat", "Farha", "Uqla", "Ankees", "Humra",
                       "Bayaaz", "Nusrat-ul-Kharij", "Nusrat-ul-Dakhil", "Ataba-e-Kharij", "Ataba-e-Dakhil", "Nakee",
                       "Tariq", "Ijtima"]
        const labels = ["Right Witness", "Left Witness", "Reconciler", "The Judge", "Mother", "Daughter", "Niece"]
        const rows = []
        for (const language of I18n.languages) {
            for (let i = 0; i < names.length; ++i)
                rows.push({ tag: language.code + " " + names[i], lang: language.code, name: names[i],
                            label: labels[i % labels.length], big: i === 9 })
        }
        return rows
    }

    function test_cellTextsFitWhole(data) {
        I18n.setLang(data.lang)
        const cell = createTemporaryObject(cellComponent, testCase, {
            big: data.big, name: Tr.t(data.name), label: Tr.t(data.label) + (data.label.length < 9 ? " 4" : "") })
        verify(cell)
        const texts = findTexts(cell)
        compare(texts.length, 2)
        for (const text of texts) {
            verify(!text.truncated, text.text)
            verify(text.lineCount <= 2, text.text)
        }
        I18n.setLang("en")
    }

    function findTexts(item) {
        let found = []
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            // (the test window leaves every item's effective visibility false)
            if (child.truncated !== undefined && child.lineCount !== undefined)
                found.push(child)
            found = found.concat(findTexts(child))
        }
        return found
    }

    // A new card given while the face is up shows only once the card has turned its back.
    function test_cardFaceChangesOnlyBehindItsBack() {
        const card = createTemporaryObject(cardComponent, testCase, { cardWidth: 120, name: "The Sun", revealed: true })
        tryCompare(card, "v", 1)
        card.revealed = false
        card.name = "The Moon"
        compare(card.faceName, "The Sun")
        tryVerify(() => card.v <= 0.5)
        compare(card.faceName, "The Moon")
    }

    // A word longer than the line makes the name smaller; it is never split.
    function test_cardNameBreaksOnlyBetweenWords() {
        const card = createTemporaryObject(cardComponent, testCase,
                                           { cardWidth: 80, name: "நியாயத்தீர்ப்பு", revealed: true })
        tryCompare(card, "v", 1)
        const name = findTexts(card).find(text => text.text === "நியாயத்தீர்ப்பு")
        verify(name)
        compare(name.lineCount, 1)
        verify(!name.truncated)
        verify(name.contentWidth <= name.width + 0.5)
    }

    function test_judgeCellIsTheBigOne_data() {
        return [{ tag: "ordinary", big: false, width: 76 }, { tag: "the Judge", big: true, width: 120 }]
    }

    function test_judgeCellIsTheBigOne(data) {
        const cell = createTemporaryObject(cellComponent, testCase, { big: data.big })
        verify(cell)
        compare(cell.width, data.width)
    }
}
