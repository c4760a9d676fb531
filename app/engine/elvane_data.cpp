/*
 * Checks the divination data once at loading and prepares it for casting. fromJson refuses data
 * that would leave some cast impossible, then files the sixteen figures in a table indexed by
 * their rows. figureFor works out the same index by arithmetic, so a cast needs no text key or
 * search. The topics are read afresh from the stored sections at each call.
 */
#include "elvane_data.h"

namespace elvane {

namespace {

QStringList topicsOf(const Json& section)
{
    QStringList topics;
    const Json& list = member(section, "topics");
    if (!list.is_array())
        return topics;
    for (const auto& topic : list)
        topics.append(textOf(topic));
    return topics;
}

Lens lensOf(const Json& section)
{
    Lens lens;
    const Json& phrases = member(section, "lens");
    if (!phrases.is_object())
        return lens;
    for (const auto& [topic, phrase] : phrases.items()) {
        // A null phrase is left out, so the reading falls back to its general wording instead of
        // printing "null".
        if (!phrase.is_null())
            lens.insert(QString::fromStdString(topic), textOf(phrase));
    }
    return lens;
}

} // namespace

// Joins the texts of the rows with commas, for example "1,2,2,1". Figures are matched by this
// text, so the stored rows and the generated ones must both go through here.
std::string ElvaneData::rowsKey(const Json& rows)
{
    std::string key;
    for (const auto& row : rows) {
        if (!key.empty())
            key += ',';
        key += textOfUtf8(row);
    }
    return key;
}

std::shared_ptr<const ElvaneData> ElvaneData::fromJson(const Json& top, QString* error)
{
    // Gives null for the caller to return and stores the reason only when a place for it was
    // passed; on success the error text is left untouched.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return nullptr;
    };
    if (!top.is_object())
        return fail(QStringLiteral("the top level is not a JSON object"));
    const Json& tarot = member(top, "tarot");
    const Json& ramal = member(top, "ramal");
    if (!tarot.is_object())
        return fail(QStringLiteral("\"tarot\" is missing or not an object"));
    if (!ramal.is_object())
        return fail(QStringLiteral("\"ramal\" is missing or not an object"));
    const Json& figures = member(ramal, "figures");
    if (!figures.is_array())
        return fail(QStringLiteral("\"ramal\".\"figures\" is missing or not a list"));

    auto data = std::make_shared<ElvaneData>();
    data->tarot = tarot;
    data->ramal = ramal;
    data->_ramalLens = lensOf(ramal);
    data->_tarotLens = lensOf(tarot);
    int index = 0;
    for (const auto& figure : figures) {
        if (!figure.is_object())
            return fail(QStringLiteral("figure %1 is not an object").arg(index + 1));
        const Json& rows = member(figure, "rows");
        if (!rows.is_array())
            return fail(QStringLiteral("figure %1 has no \"rows\" list").arg(index + 1));
        data->figuresByRows[rowsKey(rows)] = figure; // a later duplicate replaces the earlier
        ++index;
    }
    for (int pattern = 0; pattern < 16; ++pattern) {
        std::array<int, 4> rows {};
        // The top row is the highest bit, and a set bit means two dots: pattern 6, binary 0110,
        // gives 1,2,2,1. figureFor must build its index in the same order, or casts would get the
        // wrong figures.
        for (int bit = 0; bit < 4; ++bit)
            rows[size_t(bit)] = (pattern >> (3 - bit)) & 1 ? 2 : 1;
        const Json rowsJson(rows);
        auto it = data->figuresByRows.find(rowsKey(rowsJson));
        // Without all sixteen, some casts could never be completed.
        if (it == data->figuresByRows.end())
            return fail(
                QStringLiteral("no figure has the rows %1").arg(QString::fromStdString(rowsKey(rowsJson))));
        Json& castFigure = data->_castFigures[size_t(pattern)];
        castFigure = it->second;
        // The table's copy gets plain integer rows in place of the stored ones, which were matched
        // only by their text. The entry in figuresByRows keeps its rows as loaded.
        castFigure["rows"] = rowsJson;
    }
    // What every draw needs: three cards to pick, each with a tone that can be the verdict, and
    // a name for each of the three positions.
    const Json& cards = member(tarot, "cards");
    if (!cards.is_array() || cards.size() < 3)
        return fail(QStringLiteral("\"tarot\".\"cards\" is missing or holds fewer than three cards"));
    // Every card is checked, not just three, because any of them can be drawn as the outcome.
    for (size_t card = 0; card < cards.size(); ++card) {
        if (!member(cards[card], "tone").is_number())
            return fail(QStringLiteral("card %1 has no number as its \"tone\"").arg(card + 1));
    }
    const Json& positions = member(tarot, "positions");
    if (!positions.is_array() || positions.size() < 3)
        return fail(QStringLiteral("\"tarot\".\"positions\" is missing or holds fewer than three names"));
    return data;
}

const Json* ElvaneData::figureFor(const std::array<int, 4>& rows) const
{
    int pattern = 0;
    for (int row : rows) {
        // Refusing other values keeps the index within 0 to 15. Rows 1,2,2,1 take it through 0, 1,
        // 3 and 6.
        if (row != 1 && row != 2)
            return nullptr;
        pattern = pattern * 2 + (row - 1);
    }
    const Json& castFigure = _castFigures[size_t(pattern)];
    // A slot stays null until fromJson fills it. The pointer leads into this object, so it must
    // not be kept longer than the data.
    return castFigure.is_null() ? nullptr : &castFigure;
}

QStringList ElvaneData::ramalTopics() const
{
    return topicsOf(ramal);
}

QStringList ElvaneData::tarotTopics() const
{
    return topicsOf(tarot);
}

} // namespace elvane
