#pragma once

#include "utils/json_text.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

namespace elvane {

// A language catalogue: language code -> English source text -> translation.
using Catalog = QHash<QString, QHash<QString, QString>>;

// The catalogue's tables as parsed, or nothing when the catalogue is unusable: not JSON within
// its limits, or not an object of objects (one unusable table makes the whole one unusable).
std::optional<Json> catalogueTables(const QByteArray& json);
// One table of a usable catalogue; a translation that is no text counts as its JSON spelling.
QHash<QString, QString> catalogueTable(const Json& table);

// Parses a whole catalogue; an unusable one gives the empty catalogue.
Catalog parseCatalog(const QByteArray& json);

} // namespace elvane
