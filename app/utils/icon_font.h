#pragma once

#include <QString>

namespace elvane {

// Registers the icon font bundled with the app under a family name of its own: an installed
// copy of the same font (often compressed, and slow to open) would otherwise be matched in
// its place. Call before the first window exists, so no window has to lay out its texts again.
void registerIconFont();

// The bundled icon font's family.
QString iconFontFamily();

} // namespace elvane
