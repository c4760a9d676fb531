#pragma once

#include "utils/json_text.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QStringList>
#include <array>
#include <map>
#include <memory>

namespace elvane {

class AssetReader;

// A section's lens phrases: topic -> the text form of its phrase. A topic without one reads
// "your question".
using Lens = QHash<QString, QString>;

// The divination data file, parsed once and read-only for the whole run.
class ElvaneData {
public:
    Json tarot;
    Json ramal;
    // Figure records keyed by their rows written as text and joined with "," ("1,2,2,1").
    std::map<std::string, Json> figuresByRows;

    // Builds the data from the parsed top-level object; fails (error set) when "tarot" or
    // "ramal" is no object, "figures" no list, or a figure record or its "rows" malformed, and
    // when a cast or a draw could never complete: one of the sixteen row patterns has no figure,
    // "cards" holds fewer than three, a card's "tone" is no number, or "positions" holds fewer
    // than three. Nothing else is checked.
    static std::shared_ptr<const ElvaneData> fromJson(const Json& top, QString* error);

    struct Loaded {
        std::shared_ptr<const ElvaneData> data; // null when loading failed
        QString error; // what is wrong, for the message shown to the user
    };
    // Reads "assets/data/elvane.json" on the app's first successful call; later calls give the
    // same instance without reading again.
    static QCoro::Task<Loaded> load(const AssetReader& assets);

    QStringList ramalTopics() const;
    QStringList tarotTopics() const;
    const Lens& ramalLens() const { return _ramalLens; }
    const Lens& tarotLens() const { return _tarotLens; }

    static std::string rowsKey(const Json& rows);

    // The record for four rows of 1 or 2 as a cast holds it: the record figuresByRows holds
    // under their key, with these rows as numbers in its "rows"; null when there is none.
    // Made once at load, so a cast's nineteen figures are plain copies.
    const Json* figureFor(const std::array<int, 4>& rows) const;

private:
    std::array<Json, 16> _castFigures {}; // null where the data has no record
    Lens _ramalLens;
    Lens _tarotLens;
};

} // namespace elvane
