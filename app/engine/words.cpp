/*
 * Composes the translated reading paragraphs for both kinds of cast. Each translates its whole
 * sentence template first, so a language can order the placeholders as it likes, then puts in the
 * separately translated names, meanings, lens phrase and verdict through fill. The language is the
 * one current at the call, so a paragraph made before a language change stays as it was.
 */
#include "words.h"

#include "i18n/i18n.h"

namespace elvane {

namespace {

QString lensText(const CastBasics& cast, const Lens& lens)
{
    const auto entry = lens.constFind(cast.topic);
    // The fallback phrase goes through t as well, so it is translated like a found one.
    return t(entry == lens.constEnd() ? QStringLiteral("your question") : entry.value());
}

QString verdictText(const CastBasics& cast)
{
    // Lowered after translating, since the lookup needs the verdict's exact spelling.
    return t(cast.verdict).toLower();
}

} // namespace

QString fill(QString templateText, const Placeholders& values)
{
    // Later entries also see text put in by earlier ones: a reading containing "{lens}" would have
    // it replaced too, as lens follows reading.
    for (const auto& [name, text] : values)
        templateText.replace(QLatin1Char('{') + name + QLatin1Char('}'), text);
    return templateText;
}

QString ramalReading(const RamalCast& cast, const Lens& lens)
{
    return fill(
        t(QStringLiteral(
            "The Judge is {name} ({en}) \u2014 {reading} For {lens}, the elvane's verdict is "
            "{verdict}. The Right Witness ({rw}) shows the matter as it now stands; the Left Witness ({lw}) "
            "shows where it is heading.")),
        {
            { QStringLiteral("name"), t(cast.judge.name) },
            { QStringLiteral("en"), t(cast.judge.en) },
            { QStringLiteral("reading"), t(cast.judge.reading) },
            { QStringLiteral("lens"), lensText(cast, lens) },
            { QStringLiteral("verdict"), verdictText(cast) },
            { QStringLiteral("rw"), t(cast.rightWitness.name) },
            { QStringLiteral("lw"), t(cast.leftWitness.name) },
        });
}

QString tarotReading(const TarotCast& cast, const Lens& lens)
{
    const DrawnCard& c0 = cast.card(0);
    const DrawnCard& c1 = cast.card(1);
    const DrawnCard& c2 = cast.card(2);
    // {rev} is filled with nothing, since {c2} carries the mark; without its entry the braces
    // would show.
    return fill(
        t(QStringLiteral(
            "For {lens}: the situation is coloured by {c0} ({m0}). The cards advise {c1} "
            "\u2014 {m1}. The likely outcome, {c2}{rev}, points to {m2}. Overall the reading is {verdict}.")),
        {
            { QStringLiteral("lens"), lensText(cast, lens) },
            { QStringLiteral("c0"), t(c0.name) },
            { QStringLiteral("m0"), t(c0.meaning) },
            { QStringLiteral("c1"), t(c1.name) },
            { QStringLiteral("m1"), t(c1.meaning) },
            // The reversed mark has its own text, as languages place and inflect it in their own way
            // there; in English it reads " reversed" after the name.
            { QStringLiteral("c2"),
                c2.reversed ? fill(t(QStringLiteral("{card} reversed")), { { QStringLiteral("card"), t(c2.name) } })
                            : t(c2.name) },
            { QStringLiteral("rev"), QString() },
            { QStringLiteral("m2"), t(c2.meaning) },
            { QStringLiteral("verdict"), verdictText(cast) },
        });
}

} // namespace elvane
