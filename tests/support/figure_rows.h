#pragma once

#include "utils/json_text.h"

#include <string>

// The rows of the figure numbered `code` (0 to 15, the first row the highest bit; a set bit
// is a row of 2) and the same rows as a key ("1,2,2,1"), for fixtures that name each figure
// after its rows.
struct FigureRows {
    elvane::Json rows = elvane::Json::array();
    std::string key;
};

inline FigureRows figureRows(int code)
{
    FigureRows figure;
    for (int bit = 3; bit >= 0; --bit) {
        const int row = (code >> bit) & 1 ? 2 : 1;
        figure.rows.push_back(row);
        figure.key += (figure.key.empty() ? "" : ",") + std::to_string(row);
    }
    return figure;
}
