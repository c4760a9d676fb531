/*
 * Turns one cast into a report document, a JSON object holding title, subtitle, language, accent,
 * disclaimer and a list of typed blocks, and gives it a key and a file name. build reads the
 * language once and passes the matching rule L down, so headings, labels and cast texts of one
 * report go through the same rule. The two composers start from the question block, append
 * headings, paragraphs and a three-column table in reading order, and hand the list to document.
 * Blocks are read by position in report_pdf.cpp: the kind, the content, then a table's widths.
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

Json block(const char* kind, const QString& text)
{
    return Json::array({ kind, utf8(text) });
}

Json table(Json rows)
{
    // The widths must be as many as the cells of row(), or the PDF falls back to equal columns.
    // They add up to 1, and the last column gets half because it holds the long text.
    return Json::array({ "tbl", std::move(rows), Json::array({ 0.2, 0.3, 0.5 }) });
}

Json row(const QString& a, const QString& b, const QString& c)
{
    return Json::array({ utf8(a), utf8(b), utf8(c) });
}

Json document(const CastBasics& cast, ReportRule L, bool hindi, const char* title, const char* accent,
    const char* disclaimer, Json blocks)
{
    Json doc = Json::object();
    doc["title"] = utf8(fixed(L, title));
    // The question is the user's own wording and stays as typed; the topic that replaces an empty
    // one goes through L.
    doc["subtitle"] = utf8(cast.question.isEmpty() ? L(cast.topic) : cast.question);
    doc["lang"] = hindi ? "hi" : "en";
    doc["accent"] = accent;
    doc["disclaimer"] = utf8(fixed(L, disclaimer));
    doc["blocks"] = std::move(blocks);
    return doc;
}

QString verdictLine(const CastBasics& cast, ReportRule L)
{
    return L(cast.verdict) + QStringLiteral(" · ") + L(cast.yesno);
}

} // namespace

ReportRule _rule(const QString& lang)
{
    // The match is exact: "hi" gives t, while "en" or any other code gives the text back as it is.
    // A plain function pointer can carry no state, so the language must be settled here.
    return lang == QLatin1String("hi") ? &t : &unchanged;
}

QString _fig(const FigureCopy& figure, ReportRule L)
{
    return L(figure.name) + QStringLiteral(" (") + L(figure.en) + QStringLiteral(") · ") + L(figure.planet);
}

Json _q(const CastBasics& cast, ReportRule L)
{
    // The composers append to this result, so an empty question gives an empty list and not a
    // blank paragraph.
    if (cast.question.isEmpty())
        return Json::array();
    // Json::array is needed around the single block: a bare brace list holding one pair that
    // starts with a string would become an object. The result is a list of one block, [["p",
    // text]].
    return Json::array({ block("p",
        fixed(L, ELVANE_TR_NOOP("Your question")) + QStringLiteral(": \u201C") + cast.question
            + QStringLiteral("\u201D · ") + fixed(L, ELVANE_TR_NOOP("Topic")) + QStringLiteral(": ")
            + L(cast.topic)) });
}

Json _ramal(const RamalCast& cast, const QString& reading, ReportRule L, bool hindi)
{
    const FigureCopy& judge = cast.judge;
    Json blocks = _q(cast, L);
    blocks.push_back(
        block("h2", fixed(L, ELVANE_TR_NOOP("The Judge")) + QStringLiteral(": ") + _fig(judge, L)));
    blocks.push_back(block("p", verdictLine(cast, L)));
    blocks.push_back(block("p", L(judge.reading)));
    blocks.push_back(block("p", fixed(L, ELVANE_TR_NOOP("Advice")) + QStringLiteral(": ") + L(cast.advice)));
    // The reading arrives composed in the report's language, so it does not go through L again.
    blocks.push_back(block("p", reading));
    blocks.push_back(block("h2", fixed(L, ELVANE_TR_NOOP("The Witnesses"))));
    Json rows = Json::array();
    // The pairs refer to the figures inside the cast without copying them. The labels are only
    // marked for the catalogue here; the loop below translates them.
    const std::pair<const char*, const FigureCopy&> witnesses[] = {
        { ELVANE_TR_NOOP("Right Witness"), cast.rightWitness },
        { ELVANE_TR_NOOP("Left Witness"), cast.leftWitness },
        { ELVANE_TR_NOOP("Reconciler"), cast.reconciler },
    };
    for (const auto& [label, figure] : witnesses)
        rows.push_back(row(fixed(L, label), _fig(figure, L), L(figure.reading)));
    blocks.push_back(table(std::move(rows)));
    return document(cast, L, hindi, ELVANE_TR_NOOP("Ramal / Prashna Elvane"), "#92400e",
        ELVANE_TR_NOOP("The Ramal elvane is offered for guidance and reflection only."), std::move(blocks));
}

Json _tarot(const TarotCast& cast, const QString& reading, ReportRule L, bool hindi)
{
    Json blocks = _q(cast, L);
    blocks.push_back(block("h2", fixed(L, ELVANE_TR_NOOP("A Three-Card Reading"))));
    Json rows = Json::array();
    for (const DrawnCard& card : cast.cards) {
        // The orientation joins the card's name in the middle cell, as in "Name (Reversed)".
        const QString orientation
            = card.reversed ? fixed(L, ELVANE_TR_NOOP("Reversed")) : fixed(L, ELVANE_TR_NOOP("Upright"));
        rows.push_back(row(L(card.position),
            L(card.name) + QStringLiteral(" (") + orientation + QLatin1Char(')'), L(card.meaning)));
    }
    blocks.push_back(table(std::move(rows)));
    blocks.push_back(block("h2", fixed(L, ELVANE_TR_NOOP("Reading"))));
    blocks.push_back(block("p", verdictLine(cast, L)));
    blocks.push_back(block("p", reading));
    return document(cast, L, hindi, ELVANE_TR_NOOP("Tarot Elvane"), "#6d28d9",
        ELVANE_TR_NOOP("The Tarot elvane is offered for guidance and reflection only."), std::move(blocks));
}

QString reportKey(const QString& kind, const Cast& cast, const QString& lang)
{
    // A fixed seed keeps the key the same from run to run, which the key only needs within one.
    const std::string text = cast.json().dump(-1, ' ', false, Json::error_handler_t::replace);
    // The text was dumped with the replace handler, so a question with broken UTF-8 still gives a
    // key instead of throwing. Casts with the same JSON text share a hash, and the language at the
    // end keeps their Hindi and English reports apart.
    const size_t hash = qHash(QByteArrayView(text.data(), qsizetype(text.size())), 0);
    return QStringLiteral("ae-") + kind + QLatin1Char('-') + QString::number(hash) + QLatin1Char('-') + lang;
}

QString reportFileName(const QString& kind)
{
    return kind + QStringLiteral("-reading.pdf");
}

ElvaneRazivud ElvaneRazivud::build(const QString& kind, const Cast& cast, const ElvaneData& data)
{
    const QString lang = appLang().toText();
    const bool hindi = lang == QLatin1String("hi");
    const ReportRule L = _rule(lang);
    ElvaneRazivud report;
    // The cast was read as its kind says; one read as the other kind gives its empty fields.
    if (kind == QLatin1String("tarot")) {
        // `none` must be declared outside the choice below, because `fields` may refer to it until
        // the document is built.
        const TarotCast none;
        const TarotCast& fields = cast.isTarot() ? cast.tarot() : none;
        report.document = _tarot(fields, tarotReading(fields, data.tarotLens()), L, hindi);
    } else {
        const RamalCast none;
        const RamalCast& fields = cast.isTarot() ? none : cast.ramal();
        report.document = _ramal(fields, ramalReading(fields, data.ramalLens()), L, hindi);
    }
    // The key is taken from the cast itself, even when the document was built from the empty
    // fields.
    report.key = reportKey(kind, cast, lang);
    report.fileName = reportFileName(kind);
    return report;
}

} // namespace elvane
