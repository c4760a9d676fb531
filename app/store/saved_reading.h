#pragma once

#include "engine/cast.h"

#include <QList>
#include <memory>
#include <optional>

namespace elvane {

// One saved reading. Entries are shared and recognised by identity, not by content.
struct SavedReading {
    QString kind; // "ramal" or "tarot"
    qint64 at = 0; // milliseconds since the Unix epoch
    CastPtr cast; // the cast exactly as the engine made it; read as Tarot for "tarot", else Ramal

    Json toJson() const;
    // toJson() as compact text; an entry never changes, so saves reuse it.
    const std::string& storedText() const;

private:
    mutable std::string _storedText;
};

using SavedReadingPtr = std::shared_ptr<const SavedReading>;

// The times a saved reading may carry: the years 1970 to 9999, in India's time as My readings
// shows them too. A stored time outside them is broken, so no time that is shown or shifted to
// India's time can overflow.
inline constexpr qint64 kEarliestReadingAt = 0; // 1970-01-01 00:00 UTC
inline constexpr qint64 kLatestReadingAt = 253402280999999; // 9999-12-31 23:59:59.999 in India
constexpr bool isReadingTime(qint64 at)
{
    return at >= kEarliestReadingAt && at <= kLatestReadingAt;
}

// The stored list of readings as it was read.
struct StoredReadings {
    QList<SavedReadingPtr> readings; // every sound entry, in stored order
    bool broken = false; // the text, or at least one entry of it, could not be read
};

// Reads the stored text of "elvane.history": a JSON list of {"kind", "at", "cast"} objects.
// An entry that is no object, has no number "at" inside the years above or no object "cast" is
// broken and skipped; a text that is no JSON list is broken as a whole.
StoredReadings readSavedReadings(std::string_view text);

} // namespace elvane
