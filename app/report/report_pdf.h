#pragma once

#include "utils/json_text.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace elvane {

// Lays out a report document (title, subtitle, accent, blocks, disclaimer) on A4 pages and
// gives the PDF's bytes; nothing when the PDF could not be drawn. All texts are plain text, and
// a PDF viewer copies and finds them as they were drawn, in every script.
std::optional<QByteArray> renderReportPdf(const Json& document);

// The faces the report is drawn with, in order: each letter takes the first face that has it,
// so Latin text keeps the Latin face and each Indian script gets the face that shapes it.
QStringList reportFontFamilies();

} // namespace elvane
