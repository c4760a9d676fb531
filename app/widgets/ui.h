#pragma once

#include "utils/json_text.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <memory>

namespace elvane {

// A cast map as the views pass it around: shared and never changed.
using CastRef = std::shared_ptr<const Json>;

// The colour of a verdict, by exact comparison of the English word: green for favourable
// words, rose for challenging and unfavourable ones, amber for anything else.
QColor verdictColor(const QString& verdict);

// The translated topic, and " · “question”" when the trimmed question is not empty.
QString askedLine(const Json& cast);

// The width of each Tarot card for a window width: (width − 80, clamped to 240…560) / 3.
double cardWidth(double windowWidth);

// The emblem of a Major Arcana card's face; "✶" for any other name.
QString cardEmblem(const QString& englishName);

// A shield-chart cell's label as shown: the given label through t once more.
QString shieldCellLabel(const QString& label);

// The translated word with its number: "Mother 1".
QString numberedLabel(const char* word, int number);

} // namespace elvane

Q_DECLARE_METATYPE(elvane::CastRef)
