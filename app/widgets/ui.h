#pragma once

#include "engine/cast.h"

#include <QColor>
#include <QString>

namespace elvane {

// The rules of the shared reading elements.

// The colour of a verdict, by exact comparison of the English word: green for favourable
// words, rose for challenging and unfavourable ones, amber for anything else.
QColor verdictColor(const QString& verdict);

// The translated topic, and " · “question”" when the trimmed question is not empty.
QString askedLine(const CastBasics& cast);

} // namespace elvane
