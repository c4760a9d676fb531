#pragma once

#include "utils/json_text.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <array>
#include <memory>
#include <variant>

namespace elvane {

// A figure copy of a Ramal cast as the views and texts read it. Texts are the values' text
// forms ("null" for a missing one), untranslated.
struct FigureCopy {
    QString name; // shown in the reader's script through t; stored as the data file has it
    QString en;
    QString planet;
    QString element;
    QString reading;
    QString advice;
    // Dots per line, top first: the stored value whatever it is (one or two in every cast),
    // held to what can be drawn; a value that is no number draws none.
    QList<int> rows;
};

// What every kind of cast holds.
struct CastBasics {
    QString question; // as stored, untrimmed; empty when missing
    QString topic;
    QString verdict;
    QString yesno;
    QString reading; // the English reading text the engine composed
};

struct RamalCast : CastBasics {
    QString advice;
    std::array<FigureCopy, 4> mothers;
    std::array<FigureCopy, 4> daughters;
    std::array<FigureCopy, 4> nieces;
    FigureCopy rightWitness;
    FigureCopy leftWitness;
    FigureCopy judge;
    FigureCopy reconciler;
};

struct DrawnCard {
    QString name;
    QString roman;
    QString position;
    QString meaning;
    bool reversed = false; // only a stored true counts
};

struct TarotCast : CastBasics {
    QList<DrawnCard> cards; // as stored, in draw order; three in every draw
    // The card at `index`, or a card of empty texts when the cast has fewer.
    const DrawnCard& card(qsizetype index) const;
};

// The most dots a stored row may draw: rows hold one or two in every cast, and a larger stored
// value is drawn as this many.
inline constexpr int kMostDotsPerRow = 8;

// One cast, read from its JSON once, where it enters (made by the engine or loaded from a stored
// entry). The JSON travels with it unchanged, every key in its own order, for saving and for
// handing on; everything else reads the typed fields.
class Cast {
public:
    enum class Kind { Ramal, Tarot };

    // "tarot" reads a Tarot cast; any other kind reads as Ramal.
    static std::shared_ptr<const Cast> read(const QString& kind, Json json);
    static std::shared_ptr<const Cast> ramal(Json json)
    {
        return read(QStringLiteral("ramal"), std::move(json));
    }
    static std::shared_ptr<const Cast> tarot(Json json)
    {
        return read(QStringLiteral("tarot"), std::move(json));
    }

    Kind kind() const { return std::holds_alternative<TarotCast>(_fields) ? Kind::Tarot : Kind::Ramal; }
    bool isTarot() const { return kind() == Kind::Tarot; }
    const Json& json() const { return _json; }
    const CastBasics& basics() const;
    // Only for a cast of that kind.
    const RamalCast& ramal() const { return std::get<RamalCast>(_fields); }
    const TarotCast& tarot() const { return std::get<TarotCast>(_fields); }

private:
    Json _json;
    std::variant<RamalCast, TarotCast> _fields;
};

using CastPtr = std::shared_ptr<const Cast>;

// Reads one figure copy of a cast map (a missing one gives "null" texts and no rows).
FigureCopy readFigure(const Json& figure);

} // namespace elvane

Q_DECLARE_METATYPE(elvane::CastPtr)
