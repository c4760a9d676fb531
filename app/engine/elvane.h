#pragma once

#include "engine/elvane_data.h"

#include <QString>
#include <array>
#include <optional>

namespace elvane {

// A figure: four rows from the top, each 1 (one dot, odd) or 2 (two dots, even).
using Figure = std::array<int, 4>;

// A number from 0 to n - 1, uniformly, from the operating system's secure generator. n >= 1.
int secureChoice(int n);

// Geomantic addition: equal rows give 2, different rows give 1.
Figure _add(const Figure& a, const Figure& b);

// Casts a Ramal chart. Nothing when a figure of the chart has no record in the data.
std::optional<Json> ramalCast(const ElvaneData& data, const QString& question, const QString& topic);

// Draws three different Tarot cards. Nothing when the deck, the positions or the outcome
// card's tone cannot make a draw.
std::optional<Json> tarotCast(const ElvaneData& data, const QString& question, const QString& topic);

} // namespace elvane
