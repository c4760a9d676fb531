#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace elvane {

// Gives the font in `font` (TrueType or OpenType bytes) a new family name: every occurrence of
// `from` in the strings of its name table becomes `to`, which must have the same length.
// A bundled font renamed so can never be confused with an installed copy of the same font,
// which the system's font matching would otherwise prefer. Bytes that are not a font with a
// sound name table are returned unchanged.
QByteArray withFamilyRenamed(QByteArray font, QByteArrayView from, QByteArrayView to);

} // namespace elvane
