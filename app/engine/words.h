#pragma once

#include "utils/json_text.h"

#include <QString>
#include <utility>
#include <vector>

namespace elvane {

using Placeholders = std::vector<std::pair<QString, QString>>;

// Replaces each "{name}" of the template by its text, one placeholder after the other in
// the given order; braces that name no placeholder stay.
QString fill(QString templateText, const Placeholders& values);

// The reading paragraphs in the current language, composed from a cast map and the "lens"
// object of the data's section of the same kind. In English they equal the cast's "reading".
QString ramalReading(const Json& cast, const Json& lens);
QString tarotReading(const Json& cast, const Json& lens);

} // namespace elvane
