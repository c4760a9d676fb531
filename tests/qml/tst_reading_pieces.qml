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

    function test_judgeCellIsTheBigOne_data() {
        return [{ tag: "ordinary", big: false, width: 76 }, { tag: "the Judge", big: true, width: 120 }]
    }

    function test_judgeCellIsTheBigOne(data) {
        const cell = createTemporaryObject(cellComponent, testCase, { big: data.big })
        verify(cell)
        compare(cell.width, data.width)
    }
}
