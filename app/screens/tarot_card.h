#pragma once

#include <QString>

namespace elvane {

// The width of each Tarot card for a window width: (width − 80, clamped to 240…560) / 3.
double cardWidth(double windowWidth);

// The emblem of a Major Arcana card's face; "✶" for any other name.
QString cardEmblem(const QString& englishName);

} // namespace elvane
