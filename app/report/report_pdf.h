#pragma once

#include "utils/json_text.h"

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace elvane {

// Lays out a report document (title, subtitle, accent, blocks, disclaimer) on A4 pages and
// gives the PDF's bytes; nothing when the PDF could not be drawn. All texts are plain text.
std::optional<QByteArray> renderReportPdf(const Json& document);

// The font families a run of text in one script is drawn with: the face for its Indian script,
// if it has one, then the Latin faces.
QStringList reportFontFamilies(const QString& text);

} // namespace elvane
