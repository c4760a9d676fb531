#include "words.h"

#include "i18n/i18n.h"

namespace elvane {

namespace {

    QString translated(const Json& value) { return t(textOf(value)); }

    QString lensText(const Json& cast, const Json& lens)
    {
        const Json& entry = member(lens, textOfUtf8(member(cast, "topic")));
        return t(entry.is_null() ? QStringLiteral("your question") : textOf(entry));
    }

    QString verdictText(const Json& cast) { return translated(member(cast, "verdict")).toLower(); }

    const Json& cardAt(const Json& cast, size_t index)
    {
        static const Json null;
        const Json& cards = member(cast, "cards");
        return cards.is_array() && cards.size() > index ? cards[index] : null;
    }

} // namespace

QString fill(QString templateText, const Placeholders& values)
{
    for (const auto& [name, text] : values)
        templateText.replace(QLatin1Char('{') + name + QLatin1Char('}'), text);
    return templateText;
}

QString ramalReading(const Json& cast, const Json& lens)
{
    const Json& judge = member(cast, "judge");
    return fill(t(QStringLiteral("The Judge is {name} ({en}) \u2014 {reading} For {lens}, the elvane's verdict is "
                    "{verdict}. The Right Witness ({rw}) shows the matter as it now stands; the Left Witness ({lw}) "
                    "shows where it is heading.")),
        {
            { QStringLiteral("name"), textOf(member(judge, "name")) },
            { QStringLiteral("en"), translated(member(judge, "en")) },
            { QStringLiteral("reading"), translated(member(judge, "reading")) },
            { QStringLiteral("lens"), lensText(cast, lens) },
            { QStringLiteral("verdict"), verdictText(cast) },
            { QStringLiteral("rw"), textOf(member(member(cast, "right_witness"), "name")) },
            { QStringLiteral("lw"), textOf(member(member(cast, "left_witness"), "name")) },
        });
}

QString tarotReading(const Json& cast, const Json& lens)
{
    const Json& c0 = cardAt(cast, 0);
    const Json& c1 = cardAt(cast, 1);
    const Json& c2 = cardAt(cast, 2);
    const Json& reversed = member(c2, "reversed");
    const bool outcomeReversed = reversed.is_boolean() && reversed.get<bool>();
    return fill(t(QStringLiteral("For {lens}: the situation is coloured by {c0} ({m0}). The cards advise {c1} "
                    "\u2014 {m1}. The likely outcome, {c2}{rev}, points to {m2}. Overall the reading is {verdict}.")),
        {
            { QStringLiteral("lens"), lensText(cast, lens) },
            { QStringLiteral("c0"), translated(member(c0, "name")) },
            { QStringLiteral("m0"), translated(member(c0, "meaning")) },
            { QStringLiteral("c1"), translated(member(c1, "name")) },
            { QStringLiteral("m1"), translated(member(c1, "meaning")) },
            { QStringLiteral("c2"), translated(member(c2, "name")) },
            { QStringLiteral("rev"), outcomeReversed ? QStringLiteral(" ") + t(QStringLiteral("reversed")) : QString() },
            { QStringLiteral("m2"), translated(member(c2, "meaning")) },
            { QStringLiteral("verdict"), verdictText(cast) },
        });
}

} // namespace elvane
