/*
 * Lays out a cast as a JSON document: a header of title, subtitle, language and accent, then a
 * list of blocks, each an array led by its kind. ElvaneRazivud::build reads the app language,
 * picks the text rule from it, chooses the Tarot or Ramal layout and adds a cache-style key and a
 * file name. The rule is a plain function pointer handed down to every helper that words
 * something, so one report keeps to one language throughout.
 */
#include "razivud_report.h"

#include "engine/elvane_data.h"
#include "engine/words.h"
#include "i18n/i18n.h"

#include <QHash>

namespace elvane {

namespace {

// A fixed English text of the report, through the rule.
QString fixed(ReportRule L, const char* text)
{
    return L(QString::fromUtf8(text));
}

QString unchanged(const QString& text)
{
    return text;
}

QString textAt(const Json& object, std::string_view key)
{
    return textOf(member(object, key));
}

// A missing question counts as none, as in the result view's heading.
QString questionOf(const Json& cast)
{
    const Json& question = member(cast, "question");
    return question.is_null() ? QString() : textOf(question);
}

Json block(const char* kind, const QString& text)
{
    return Json::array({ kind, utf8(text) });
}

Json table(Json rows)
{
    return Json::array({ "tbl", std::move(rows), Json::array({ 0.2, 0.3, 0.5 }) });
}

Json row(const QString& a, const QString& b, const QString& c)
{
    return Json::array({ utf8(a), utf8(b), utf8(c) });
}

// The question is the user's own text and is shown as it stands, while the topic that replaces an
// empty one goes through the rule.
Json document(const Json& cast, ReportRule L, bool hindi, const char* title, const char* accent,
    const char* disclaimer, Json blocks)
{
    const QString question = questionOf(cast);
    Json doc = Json::object();
    doc["title"] = utf8(fixed(L, title));
    doc["subtitle"] = utf8(question.isEmpty() ? L(textAt(cast, "topic")) : question);
    doc["lang"] = hindi ? "hi" : "en";
    doc["accent"] = accent;
    doc["disclaimer"] = utf8(fixed(L, disclaimer));
    doc["blocks"] = std::move(blocks);
    return doc;
}

QString verdictLine(const Json& cast, ReportRule L)
{
    return L(textAt(cast, "verdict")) + QStringLiteral(" · ") + L(textAt(cast, "yesno"));
}

} // namespace

// Only "hi" translates. Any other language gets the English texts unchanged, which matches the
// "en" that document() then writes.
ReportRule _rule(const QString& lang)
{
    return lang == QLatin1String("hi") ? &t : &unchanged;
}

// The figure's name bypasses the rule; its English meaning and planet go through it.
QString _fig(const Json& figure, ReportRule L)
{
    return textAt(figure, "name") + QStringLiteral(" (") + L(textAt(figure, "en")) + QStringLiteral(") · ")
        + L(textAt(figure, "planet"));
}

// Gives an empty array when there is no question, so callers can append their blocks either way.
// The topic then shows only as the subtitle.
Json _q(const Json& cast, ReportRule L)
{
    const QString question = questionOf(cast);
    if (question.isEmpty())
        return Json::array();
    // The explicit array() matters: a block is a pair that starts with a string, and a bare braced
    // list of such pairs can be read as a JSON object.
    return Json::array({ block("p",
        fixed(L, ELVANE_TR_NOOP("Your question")) + QStringLiteral(": \u201C") + question
            + QStringLiteral("\u201D · ") + fixed(L, ELVANE_TR_NOOP("Topic")) + QStringLiteral(": ")
            + L(textAt(cast, "topic"))) });
}

// The reading arrives already composed and is added as it is, without the rule.
Json _ramal(const Json& cast, const QString& reading, ReportRule L, bool hindi)
{
    const Json& judge = member(cast, "judge");
    Json blocks = _q(cast, L);
    blocks.push_back(
        block("h2", fixed(L, ELVANE_TR_NOOP("The Judge")) + QStringLiteral(": ") + _fig(judge, L)));
    blocks.push_back(block("p", verdictLine(cast, L)));
    blocks.push_back(block("p", L(textAt(judge, "reading"))));
    blocks.push_back(
        block("p", fixed(L, ELVANE_TR_NOOP("Advice")) + QStringLiteral(": ") + L(textAt(cast, "advice"))));
    blocks.push_back(block("p", reading));
    blocks.push_back(block("h2", fixed(L, ELVANE_TR_NOOP("The Witnesses"))));
    Json rows = Json::array();
    const std::pair<const char*, const char*> witnesses[] = {
        { ELVANE_TR_NOOP("Right Witness"), "right_witness" },
        { ELVANE_TR_NOOP("Left Witness"), "left_witness" },
        { ELVANE_TR_NOOP("Reconciler"), "reconciler" },
    };
    // The label is the text to show and goes through the rule; the key is the cast's member name
    // and must stay as it is.
    for (const auto& [label, key] : witnesses) {
        const Json& figure = member(cast, key);
        rows.push_back(row(fixed(L, label), _fig(figure, L), L(textAt(figure, "reading"))));
    }
    blocks.push_back(table(std::move(rows)));
    return document(cast, L, hindi, ELVANE_TR_NOOP("Ramal / Prashna Elvane"), "#92400e",
        ELVANE_TR_NOOP("The Ramal elvane is offered for guidance and reflection only."), std::move(blocks));
}

Json _tarot(const Json& cast, const QString& reading, ReportRule L, bool hindi)
{
    Json blocks = _q(cast, L);
    blocks.push_back(block("h2", fixed(L, ELVANE_TR_NOOP("A Three-Card Reading"))));
    Json rows = Json::array();
    const Json& cards = member(cast, "cards");
    // Without a card array the table is still added, with no rows.
    if (cards.is_array()) {
        for (const Json& card : cards) {
            // Comparing with a JSON true makes a missing or non-boolean value count as upright,
            // where get<bool>() would throw.
            const bool reversed = member(card, "reversed") == Json(true);
            const QString orientation
                = reversed ? fixed(L, ELVANE_TR_NOOP("Reversed")) : fixed(L, ELVANE_TR_NOOP("Upright"));
            rows.push_back(row(L(textAt(card, "position")),
                L(textAt(card, "name")) + QStringLiteral(" (") + orientation + QLatin1Char(')'),
                L(textAt(card, "meaning"))));
        }
    }
    blocks.push_back(table(std::move(rows)));
    blocks.push_back(block("h2", fixed(L, ELVANE_TR_NOOP("Reading"))));
    blocks.push_back(block("p", verdictLine(cast, L)));
    blocks.push_back(block("p", reading));
    return document(cast, L, hindi, ELVANE_TR_NOOP("Tarot Elvane"), "#6d28d9",
        ELVANE_TR_NOOP("The Tarot elvane is offered for guidance and reflection only."), std::move(blocks));
}

// The dump replaces invalid UTF-8, since the strict handler would throw. The language is part of
// the key because the same cast gives a different document in each, as in "ae-tarot-", the hash,
// then "-hi".
QString reportKey(const QString& kind, const Json& cast, const QString& lang)
{
    // A fixed seed keeps the key the same from run to run, which the key only needs within one.
    const std::string text = cast.dump(-1, ' ', false, Json::error_handler_t::replace);
    const size_t hash = qHash(QByteArrayView(text.data(), qsizetype(text.size())), 0);
    return QStringLiteral("ae-") + kind + QLatin1Char('-') + QString::number(hash) + QLatin1Char('-') + lang;
}

QString reportFileName(const QString& kind)
{
    return kind + QStringLiteral("-reading.pdf");
}

ElvaneRazivud ElvaneRazivud::build(const QString& kind, const Json& cast, const ElvaneData& data)
{
    // Read once, so that the document and its key agree on the language.
    const QString lang = appLang().toText();
    const bool hindi = lang == QLatin1String("hi");
    const ReportRule L = _rule(lang);
    // Any kind other than "tarot" is laid out as Ramal.
    const bool tarot = kind == QLatin1String("tarot");
    ElvaneRazivud report;
    if (tarot)
        report.document = _tarot(cast, tarotReading(cast, member(data.tarot, "lens")), L, hindi);
    else
        report.document = _ramal(cast, ramalReading(cast, member(data.ramal, "lens")), L, hindi);
    report.key = reportKey(kind, cast, lang);
    report.fileName = reportFileName(kind);
    return report;
}

} // namespace elvane
