/*
 * Checks how placeholders are filled and how tarot and ramal readings are put together from a
 * cast's fields, in English and in translation. Casts come either from the engine, where the
 * composed text must equal the "reading" the cast already carries, or from small JSON objects
 * written here, where the text is compared with fixed sentences. The tests that compose readings
 * first build a TestApp with a catalogue of their own, and those about translation then choose the
 * language with setLang before they compose anything.
 */
#include "engine/elvane.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "test_app.h"

#include <QTest>

using namespace elvane;
using namespace elvane::testing;

namespace {

// The two flags turn the first and the last card; the middle one stays upright. All three cards
// carry the same "position", so the roles in the expected sentences follow from the order of the
// cards.
CastPtr tarotCastWith(bool firstReversed, bool outcomeReversed)
{
    // The meaning is derived from the name, "The Moon" giving "The Moon meaning", so each part of
    // an expected sentence can be traced to its card.
    auto drawn = [](const char* name, bool reversed) {
        return Json { { "name", name }, { "roman", "I" }, { "position", "Situation" },
            { "reversed", reversed }, { "meaning", std::string(name) + " meaning" } };
    };
    return Cast::tarot(Json { { "question", "" }, { "topic", "Nowhere" },
        { "cards",
            { drawn("The Fool", firstReversed), drawn("The Star", false),
                drawn("The Moon", outcomeReversed) } },
        { "verdict", "Balanced" }, { "yesno", "Maybe" }, { "reading", "" } });
}

} // namespace

class TestWords : public QObject {
    Q_OBJECT

private slots:
    void fillReplacesInOrder_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << "{a}-{a}"
                                          << "1-1";
        // A name that is not in the list stays as it is, and so does "{a" without its closing
        // brace, while the complete "{a}" before them becomes 1.
        QTest::newRow("unknown braces stay") << "{a} {zz} {a"
                                             << "1 {zz} {a";
        // "{b}" first becomes "x{a}" and then "x1". With the two pairs swapped, the result would
        // stay at "x{a}".
        QTest::newRow("placeholder inside an earlier value") << "{b}"
                                                             << "x1";
        QTest::newRow("no placeholders") << "plain"
                                         << "plain";
    }

    void fillReplacesInOrder()
    {
        QFETCH(QString, templateText);
        QFETCH(QString, expected);
        // "b" is filled before "a", so the "{a}" that "b" brings in is filled by the next step.
        QCOMPARE(fill(templateText, { { "b", "x{a}" }, { "a", "1" } }), expected);
    }

    void englishReadingsEqualTheCastsOwn()
    {
        // An empty catalogue translates nothing, so the composed text stays English and can be
        // compared with the cast's own.
        TestApp app({ .catalogue = QByteArray("{}") });
        const ElvaneData& data = app->data();
        // The added name stands for a topic outside the data's list, for which both ways of making
        // the text must still agree.
        for (const QString& topic : data.ramalTopics() + QStringList { "Unknown topic" }) {
            const auto ramal = ramalCast(data, "Q", topic);
            QVERIFY(ramal);
            QCOMPARE(
                ramalReading(Cast::ramal(*ramal)->ramal(), data.ramalLens()), textOf((*ramal)["reading"]));
        }
        for (const QString& topic : data.tarotTopics() + QStringList { "Unknown topic" }) {
            // The same arguments are cast five times per topic, so that differing draws get
            // compared too.
            for (int i = 0; i < 5; ++i) {
                const auto tarot = tarotCast(data, "Q", topic);
                QVERIFY(tarot);
                QCOMPARE(tarotReading(Cast::tarot(*tarot)->tarot(), data.tarotLens()),
                    textOf((*tarot)["reading"]));
            }
        }
    }

    void onlyTheOutcomeOrientationIsNamed()
    {
        TestApp app({ .catalogue = QByteArray("{}") });
        const QString outcomeReversed = tarotReading(tarotCastWith(false, true)->tarot(), {});
        QVERIFY(outcomeReversed.startsWith("For your question: "));
        QVERIFY(outcomeReversed.contains("The Moon reversed, points to "));
        const QString firstReversed = tarotReading(tarotCastWith(true, false)->tarot(), {});
        // Searching the whole text works because none of the names and meanings made by
        // tarotCastWith contains this word.
        QVERIFY(!firstReversed.contains("reversed"));
        QVERIFY(firstReversed.contains("The Moon, points to "));
    }

    // The long sentence has no entry in the catalogue, so its English form is filled with Hindi
    // values. The outcome takes two steps: "{card} reversed" has a translation and is filled with
    // the translated name, then the result goes into the sentence. The Fool and The Star have no
    // entries and stay English.
    void translatedValuesFillTheEnglishTemplateWhenItIsUntranslated()
    {
        TestApp app(
            { .catalogue = QByteArray("{\"hi\": {\"The Moon\": \"चंद्रमा\", \"{card} reversed\": \"{card} उल्टा\", "
                                      "\"Balanced\": \"संतुलित\", \"your question\": \"आपका प्रश्न\"}}") });
        setLang("hi");
        const QString text = tarotReading(tarotCastWith(false, true)->tarot(), {});
        QCOMPARE(text,
            QString(
                "For आपका प्रश्न: the situation is coloured by The Fool (The Fool meaning). The cards advise "
                "The "
                "Star \u2014 The Star meaning. The likely outcome, चंद्रमा उल्टा, points to The Moon meaning. "
                "Overall the reading is संतुलित."));
    }

    void translatedTemplateMayMovePlaceholders()
    {
        // The key is the whole English template, so it must match the one in the code character
        // for character. A change of wording there makes the lookup miss, and this test then sees
        // the English sentence.
        TestApp app(
            { .catalogue = QByteArray(
                  "{\"ta\": {\"The Judge is {name} ({en}) — {reading} For {lens}, the elvane's verdict is "
                  "{verdict}. The Right Witness ({rw}) shows the matter as it now stands; the Left Witness "
                  "({lw}) shows where it is heading.\": \"{lens}: {verdict} — {name} ({en}); {rw}/{lw}. "
                  "{reading}\", \"Favourable\": \"Good\", \"Sun\": \"சூரியன்\"}}") });
        setLang("ta");
        const auto cast = Cast::ramal(Json { { "topic", "General" }, { "verdict", "Favourable" },
            { "judge", { { "name", "Lahyan" }, { "en", "Sun" }, { "reading", "R." } } },
            { "right_witness", { { "name", "Rw" } } }, { "left_witness", { { "name", "Lw" } } } });
        // The topic "General" gives the lens "all", "Sun" is translated, and "Lahyan" has no entry
        // and stays. The verdict goes from "Favourable" to "Good" and appears as "good", so it is
        // put in lower case within the sentence.
        QCOMPARE(ramalReading(cast->ramal(), Lens { { "General", "all" } }),
            QString("all: good — Lahyan (சூரியன்); Rw/Lw. R."));
    }
};

// No window is opened here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestWords)
#include "test_words.moc"
