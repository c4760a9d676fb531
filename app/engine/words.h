#pragma once

#include "engine/cast.h"
#include "engine/elvane_data.h"

#include <QString>
#include <utility>
#include <vector>

namespace elvane {

using Placeholders = std::vector<std::pair<QString, QString>>;

// Replaces each "{name}" of the template by its text, one placeholder after the other in
// the given order; braces that name no placeholder stay.
QString fill(QString templateText, const Placeholders& values);

// The reading paragraphs in the current language, composed from a cast and the lens phrases
// of the data's section of the same kind. In English they equal the cast's own reading.
QString ramalReading(const RamalCast& cast, const Lens& lens);
QString tarotReading(const TarotCast& cast, const Lens& lens);

} // namespace elvane
