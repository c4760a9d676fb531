/*
 * Turns a cast into a flat map of texts, colours and chart cells that QML can bind to. A new cast,
 * a language change or, for Tarot, a new set of revealed cards leads to rebuild(), which asks the
 * subclass's buildView() for a whole new map and then signals it. Missing or short cast data
 * becomes blank cells or cards, so the lists keep their fixed lengths.
 */
#include "reading_models.h"

#include "elvane_app.h"
#include "engine/words.h"
#include "i18n/i18n.h"
#include "theme.h"

namespace elvane {

namespace {

    // Null when no app instance exists; lensOf() then gives an empty object.
    const ElvaneData* appData() { return ElvaneApp::instance() ? &ElvaneApp::instance()->data() : nullptr; }

    // Returns a reference, so the empty fallback is static to outlive the call. Any section other
    // than "ramal" means Tarot.
    const Json& lensOf(const ElvaneData* data, const char* section)
    {
        static const Json none = Json::object();
        if (!data)
            return none;
        return member(std::string_view(section) == "ramal" ? data->ramal : data->tarot, "lens");
    }

    // An entry that is not a number becomes 0 rather than being dropped, so the others keep their
    // places: [1, "x", 2] gives 1, 0, 2. A missing list gives an empty one.
    QVariantList rowsOf(const Json& figure)
    {
        QVariantList rows;
        const Json& list = member(figure, "rows");
        if (list.is_array()) {
            for (const auto& row : list)
                rows.append(row.is_number() ? int(row.get<double>()) : 0);
        }
        return rows;
    }

    QVariantMap cell(const Json& figure, const QString& label, const QVariant& colour, bool big = false)
    {
        return {
            { "label", shieldCellLabel(label) },
            { "rows", rowsOf(figure) },
            { "name", textOf(member(figure, "name")) },
            { "color", colour },
            { "big", big },
        };
    }

    // Returns exactly `count` cells: with two figures and a count of 4, the third and fourth cells
    // have labels but no rows. Labels count from 1.
    QVariantList numberedCells(const Json& list, const char* word, int count)
    {
        QVariantList cells;
        for (int i = 0; i < count; ++i) {
            // The reference keeps the chosen value, a temporary here, alive for the rest of the
            // loop body.
            const Json& figure = list.is_array() && list.size() > size_t(i) ? list[size_t(i)] : Json();
            cells.append(cell(figure, numberedLabel(word, i + 1), QVariant()));
        }
        return cells;
    }

    // A variant of another type gives a default CastRef, not an error.
    CastRef castFrom(const QVariant& value) { return value.value<CastRef>(); }

} // namespace

CastViewModel::CastViewModel(const ElvaneData* data, QObject* parent)
    : QObject(parent)
    , _data(data ? data : appData())
{
    // Having this object as the receiver ends the connection when the model is destroyed.
    connect(&appLang(), &ObservableValue::valueChanged, this, &CastViewModel::rebuild);
}

void CastViewModel::setCast(const QVariant& cast)
{
    auto next = castFrom(cast);
    if (next == _cast)
        return;
    _cast = std::move(next);
    // Sent before the rebuild, so a direct handler of castChanged still reads the previous view;
    // viewChanged marks the new one.
    emit castChanged();
    rebuild();
}

void CastViewModel::rebuild()
{
    _view = buildView(_cast.get());
    emit viewChanged();
}

RamalResultModel::RamalResultModel(QObject* parent)
    : RamalResultModel(nullptr, parent)
{
}

RamalResultModel::RamalResultModel(const ElvaneData* data, QObject* parent)
    : CastViewModel(data, parent)
{
    // Called here and not in the base constructor, where buildView() is still pure virtual. The
    // Tarot constructor does the same.
    rebuild();
}

QVariantMap RamalResultModel::buildView(const Json* cast) const
{
    // Every key is present even before a cast arrives, so bindings never meet undefined.
    QVariantMap view = {
        { "askedLine", QString() }, { "verdict", QString() }, { "verdictText", QString() },
        { "verdictColor", ThemeBridge::amber() }, { "yesno", QString() }, { "judgeTitle", QString() },
        { "judgeRows", QVariantList() }, { "planetTag", QString() }, { "elementTag", QString() },
        { "judgeReading", QString() }, { "advice", QString() }, { "reading", QString() },
        { "mothersAndDaughters", QVariantList() }, { "nieces", QVariantList() }, { "witnesses", QVariantList() },
        { "reconciler", QVariantList() },
    };
    // The map is replaced whole, not merged, so a key added to the empty map above must be added
    // here too, or it vanishes once a cast arrives.
    if (cast) {
        const Json& c = *cast;
        const Json& judge = member(c, "judge");
        // Kept in English because verdictColor() compares English words; only verdictText is
        // translated.
        const QString verdict = textOf(member(c, "verdict"));
        const QColor colour = verdictColor(verdict);
        QVariantList mothersAndDaughters = numberedCells(member(c, "mothers"), ELVANE_TR_NOOP("Mother"), 4);
        // Appends the daughters to the same list, giving eight cells: mothers 1 to 4, then
        // daughters 1 to 4.
        mothersAndDaughters += numberedCells(member(c, "daughters"), ELVANE_TR_NOOP("Daughter"), 4);
        view = {
            { "askedLine", askedLine(c) },
            { "verdict", verdict },
            { "verdictText", t(verdict) },
            { "verdictColor", colour },
            { "yesno", t(textOf(member(c, "yesno"))) },
            { "judgeTitle", t("The Judge") + ": " + textOf(member(judge, "name")) + " (" + t(textOf(member(judge, "en"))) + ")" },
            { "judgeRows", rowsOf(judge) },
            { "planetTag", t("Planet") + ": " + t(textOf(member(judge, "planet"))) },
            { "elementTag", t("Element") + ": " + t(textOf(member(judge, "element"))) },
            { "judgeReading", t(textOf(member(judge, "reading"))) },
            { "advice", t("Advice") + ": " + t(textOf(member(c, "advice"))) },
            { "reading", ramalReading(c, lensOf(_data, "ramal")) },
            { "mothersAndDaughters", mothersAndDaughters },
            { "nieces", numberedCells(member(c, "nieces"), ELVANE_TR_NOOP("Niece"), 4) },
            { "witnesses",
                QVariantList {
                    cell(member(c, "right_witness"), ELVANE_TR_NOOP("Right Witness"), ThemeBridge::teal()),
                    cell(judge, ELVANE_TR_NOOP("The Judge"), colour, true),
                    cell(member(c, "left_witness"), ELVANE_TR_NOOP("Left Witness"), ThemeBridge::teal()),
                } },
            { "reconciler", QVariantList { cell(member(c, "reconciler"), ELVANE_TR_NOOP("Reconciler"), ThemeBridge::gold()) } },
        };
    }
    return view;
}

TarotResultModel::TarotResultModel(QObject* parent)
    : TarotResultModel(nullptr, parent)
{
}

TarotResultModel::TarotResultModel(const ElvaneData* data, QObject* parent)
    : CastViewModel(data, parent)
{
    rebuild();
}

// Lists are compared in order, so [0, 1] and [1, 0] count as a change and rebuild the view.
void TarotResultModel::setRevealed(const QVariantList& revealed)
{
    if (revealed == _revealed)
        return;
    _revealed = revealed;
    emit revealedChanged();
    rebuild();
}

QVariantMap TarotResultModel::buildView(const Json* cast) const
{
    // Three blank, face-down cards stand in until a draw arrives, so the view has the same number
    // of cards before and after.
    QVariantList blankCards;
    for (int i = 0; i < 3; ++i) {
        blankCards.append(QVariantMap { { "position", QString() }, { "name", QString() }, { "roman", QString() },
            { "emblem", QString() }, { "reversed", false }, { "revealed", false } });
    }
    QVariantMap view = {
        { "askedLine", QString() }, { "cards", blankCards }, { "allRevealed", false }, { "verdict", QString() },
        { "verdictText", QString() }, { "verdictColor", ThemeBridge::amber() }, { "yesno", QString() },
        { "entries", QVariantList() }, { "reading", QString() },
    };
    if (cast) {
        const Json& c = *cast;
        const Json& cards = member(c, "cards");
        QVariantList shown;
        QVariantList entries;
        int faceUp = 0;
        for (int i = 0; i < 3; ++i) {
            // A draw with fewer than three cards is filled up with null cards, which are read as
            // upright.
            const Json& card = cards.is_array() && cards.size() > size_t(i) ? cards[size_t(i)] : Json();
            const Json& reversedValue = member(card, "reversed");
            const bool reversed = reversedValue.is_boolean() && reversedValue.get<bool>();
            // `_revealed` holds card indexes from 0: [0, 2] turns up the first and third cards.
            const bool up = _revealed.contains(i);
            // Counts positions, not list entries, so [0, 0, 1] gives 2 and allRevealed stays
            // false.
            faceUp += up;
            // The translated name is for display; the emblem is looked up by the untranslated one.
            const QString name = t(textOf(member(card, "name")));
            shown.append(QVariantMap {
                { "position", t(textOf(member(card, "position"))) },
                { "name", name },
                { "roman", textOf(member(card, "roman")) },
                { "emblem", cardEmblem(textOf(member(card, "name"))) },
                { "reversed", reversed },
                { "revealed", up },
            });
            // Filled in for face-down cards too; the view has the `revealed` flags to tell them
            // apart.
            entries.append(QVariantMap {
                { "heading",
                    t(textOf(member(card, "position"))) + ": " + name
                        + (reversed ? " (" + t("reversed") + ")" : QString()) },
                { "meaning", t(textOf(member(card, "meaning"))) },
            });
        }
        const QString verdict = textOf(member(c, "verdict"));
        view = {
            { "askedLine", askedLine(c) },
            { "cards", shown },
            { "allRevealed", faceUp == 3 },
            { "verdict", verdict },
            { "verdictText", t(verdict) },
            { "verdictColor", verdictColor(verdict) },
            { "yesno", t(textOf(member(c, "yesno"))) },
            { "entries", entries },
            { "reading", tarotReading(c, lensOf(_data, "tarot")) },
        };
    }
    return view;
}

} // namespace elvane
