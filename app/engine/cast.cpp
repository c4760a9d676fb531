/*
 * Turns the JSON of a cast into typed fields and keeps both together. Cast::read picks the Tarot
 * or the Ramal reader by kind; both fill the shared basics first, then their own parts, down to
 * single figures and cards. Nothing here rejects input: missing texts, short lists and odd row
 * values become placeholder values, so a damaged stored entry still gives a complete cast.
 */
#include "cast.h"

#include <algorithm>
#include <cmath>

namespace elvane {

namespace {

QString textAt(const Json& object, std::string_view key)
{
    return textOf(member(object, key));
}

// A row's dots: any stored number counts (truncated), held to 0…kMostDotsPerRow before it
// becomes an integer, so no stored value can overflow the conversion.
int dotsOf(const Json& row)
{
    if (!row.is_number())
        return 0;
    const double value = row.get<double>();
    // std::clamp hands NaN straight back, and converting NaN to int is undefined, so it is caught
    // here. Other numbers are cut and held: 9.7 gives 8, -3 gives 0.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), 0.0, double(kMostDotsPerRow)));
}

template <size_t N> std::array<FigureCopy, N> readFigures(const Json& list)
{
    std::array<FigureCopy, N> figures;
    // Gives N figures whatever the list holds: a short or missing list is filled up with figures
    // read from null, and entries past N are ignored.
    for (size_t i = 0; i < N; ++i)
        figures[i] = readFigure(list.is_array() && list.size() > i ? list[i] : Json());
    return figures;
}

void readBasics(const Json& json, CastBasics& basics)
{
    const Json& question = member(json, "question");
    // A missing question becomes an empty text, where textOf alone would give the word "null" as
    // it does for the fields below.
    basics.question = question.is_null() ? QString() : textOf(question);
    basics.topic = textAt(json, "topic");
    basics.verdict = textAt(json, "verdict");
    basics.yesno = textAt(json, "yesno");
    basics.reading = textAt(json, "reading");
}

RamalCast readRamal(const Json& json)
{
    RamalCast cast;
    readBasics(json, cast);
    cast.advice = textAt(json, "advice");
    cast.mothers = readFigures<4>(member(json, "mothers"));
    cast.daughters = readFigures<4>(member(json, "daughters"));
    cast.nieces = readFigures<4>(member(json, "nieces"));
    cast.rightWitness = readFigure(member(json, "right_witness"));
    cast.leftWitness = readFigure(member(json, "left_witness"));
    cast.judge = readFigure(member(json, "judge"));
    cast.reconciler = readFigure(member(json, "reconciler"));
    return cast;
}

TarotCast readTarot(const Json& json)
{
    TarotCast cast;
    readBasics(json, cast);
    const Json& cards = member(json, "cards");
    if (cards.is_array()) {
        for (const Json& card : cards) {
            cast.cards.append({
                textAt(card, "name"),
                textAt(card, "roman"),
                textAt(card, "position"),
                textAt(card, "meaning"),
                member(card, "reversed") == Json(true),
            });
        }
    }
    return cast;
}

} // namespace

FigureCopy readFigure(const Json& figure)
{
    FigureCopy copy;
    copy.name = textAt(figure, "name");
    copy.en = textAt(figure, "en");
    copy.planet = textAt(figure, "planet");
    copy.element = textAt(figure, "element");
    copy.reading = textAt(figure, "reading");
    copy.advice = textAt(figure, "advice");
    const Json& rows = member(figure, "rows");
    if (rows.is_array()) {
        copy.rows.reserve(qsizetype(rows.size()));
        for (const Json& row : rows)
            copy.rows.append(dotsOf(row));
    }
    return copy;
}

const DrawnCard& TarotCast::card(qsizetype index) const
{
    // Static, so that the reference returned for an index such as -1 or one past the end stays
    // valid after the call.
    static const DrawnCard none;
    return index >= 0 && index < cards.size() ? cards[index] : none;
}

std::shared_ptr<const Cast> Cast::read(const QString& kind, Json json)
{
    auto cast = std::make_shared<Cast>();
    if (kind == QLatin1String("tarot"))
        cast->_fields = readTarot(json);
    else
        cast->_fields = readRamal(json);
    // Moved only after the reader has finished, since the readers work on this same object by
    // reference.
    cast->_json = std::move(json);
    return cast;
}

const CastBasics& Cast::basics() const
{
    // The stated return type lets both alternatives give a reference to their common base part,
    // without a copy; it lives as long as the cast.
    return std::visit([](const auto& fields) -> const CastBasics& { return fields; }, _fields);
}

} // namespace elvane
