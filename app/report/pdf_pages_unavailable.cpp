// The PDF pages of a build without Pango and Cairo (the Windows build, until their stack is built
// for it): the layout runs, but no page is drawn, so every report ends in "no PDF". The report
// service tells the user that this build cannot draw one (ELVANE_NO_PDF_DRAWING).

#include "pdf_pages.h"

namespace elvane {

namespace {

constexpr double kPageWidth = 210 / 25.4 * 72; // A4 in points

} // namespace

struct PdfPages::Canvas { };

PdfPages::PdfPages(const QStringList&, const Margins& margins)
    : _margins(margins)
{
}

PdfPages::~PdfPages() = default;

void PdfPages::setTitle(const QString&)
{
}

double PdfPages::textWidth() const
{
    return kPageWidth - _margins.left - _margins.right;
}

void PdfPages::paragraph(const QString&, const TextStyle&, Spacing, double)
{
}

void PdfPages::tableRow(
    const QStringList&, const std::vector<double>&, const std::vector<TextStyle>&, const QColor&, Spacing)
{
}

std::optional<QByteArray> PdfPages::finish()
{
    return std::nullopt;
}

} // namespace elvane
