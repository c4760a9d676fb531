/*
 * Draws a report document onto PDF pages: title, subtitle, the blocks in their order, then the
 * disclaimer. renderReportPdf sets up the faces and margins, layOut walks the document and feeds
 * PdfPages, and finish gives the bytes. The document is read leniently: absent texts, malformed
 * blocks and unknown kinds are passed over while the rest is still drawn. Sizes and spacings are
 * in points.
 */
#include "report_pdf.h"

#include "report/pdf_pages.h"

#include <QColor>
#include <algorithm>

namespace elvane {

namespace {

// A text of the document; an absent one is left blank rather than spelt "null".
QString plain(const Json& value)
{
    return value.is_null() ? QString() : textOf(value);
}

const QColor kInk(0x1f, 0x29, 0x37);
const QColor kMuted(0x6b, 0x72, 0x80);
const QColor kRule(0xd1, 0xd5, 0xdb);

// Points in a millimetre, at 72 points and 25.4 mm to the inch: about 2.83, so an 18 mm margin is
// about 51 points.
constexpr double kMillimetre = 72 / 25.4;

// A heading keeps about two lines of what follows it on its page.
constexpr double kHeadingKeepRoom = 30;

// Gives exactly `columns` shares that add up to 1: widths 1, 1, 2 become 0.25, 0.25, 0.5.
// `columns` must not be 0.
std::vector<double> columnShares(const Json& widths, size_t columns)
{
    std::vector<double> shares;
    if (widths.is_array() && widths.size() == columns) {
        for (const Json& width : widths) {
            // Written as a negated comparison so that NaN is refused too. Stopping early leaves
            // the list short, and the size check below then makes every column equal: 0.2, 0, 0.5
            // ends as three thirds.
            if (!width.is_number() || !(width.get<double>() > 0))
                break;
            shares.push_back(width.get<double>());
        }
    }
    if (shares.size() != columns)
        shares.assign(columns, 1.0);
    double total = 0;
    for (double share : shares)
        total += share;
    for (double& share : shares)
        share /= total;
    return shares;
}

void table(PdfPages& pages, const Json& rows, const Json& widths)
{
    if (!rows.is_array() || rows.empty())
        return;
    // The widest of the widths list and the rows decides, so no cell is dropped. Three widths and
    // a row of four cells give four columns, which are then equal because the widths no longer
    // fit.
    size_t columns = widths.is_array() ? widths.size() : 0;
    for (const Json& row : rows)
        columns = std::max(columns, row.is_array() ? row.size() : size_t(0));
    if (columns == 0)
        return;

    const std::vector<double> shares = columnShares(widths, columns);
    std::vector<TextStyle> styles(columns, TextStyle { 9.5, kInk, false });
    // The first column holds the row's label. The return above for 0 columns is what makes this
    // index valid.
    styles[0].bold = true;
    for (size_t r = 0; r < rows.size(); ++r) {
        const Json& row = rows[r];
        QStringList cells;
        // Short rows are filled up with blank cells, so that cells, shares and styles have the
        // same length.
        for (size_t c = 0; c < columns; ++c)
            cells << (row.is_array() && c < row.size() ? plain(row[c]) : QString());
        // Only the table's outer edges get space: 3 above the first row and 7.5 below the last. A
        // table of one row gets both.
        pages.tableRow(
            cells, shares, styles, kRule, Spacing { r == 0 ? 3.0 : 0.0, r + 1 == rows.size() ? 7.5 : 0.0 });
    }
}

void layOut(PdfPages& pages, const Json& document)
{
    // An absent or unreadable accent gives an invalid colour, which the ink colour then replaces.
    QColor accent = QColor::fromString(plain(member(document, "accent")));
    if (!accent.isValid())
        accent = kInk;

    // An empty text is skipped together with its spacing, so it leaves no gap.
    auto paragraph = [&](const QString& text, const TextStyle& style, Spacing spacing, double keepRoom = 0) {
        if (!text.isEmpty())
            pages.paragraph(text, style, spacing, keepRoom);
    };
    paragraph(plain(member(document, "title")), { 20, accent, true }, { 0, 3 });
    paragraph(plain(member(document, "subtitle")), { 12.5, kMuted }, { 0, 10.5 });

    const Json& blocks = member(document, "blocks");
    for (const Json& block : blocks.is_array() ? blocks : Json::array()) {
        if (!block.is_array() || block.empty())
            continue;
        const std::string kind = textOfUtf8(block[0]);
        // A block with a kind but no content gets null here, which draws nothing as a paragraph or
        // as a table.
        const Json& content = block.size() > 1 ? block[1] : Json();
        if (kind == "h2")
            paragraph(plain(content), { 13.5, accent, true }, { 9, 4.5 }, kHeadingKeepRoom);
        else if (kind == "p")
            paragraph(plain(content), { 10.5, kInk }, { 0, 6 });
        else if (kind == "tbl")
            table(pages, content, block.size() > 2 ? block[2] : Json());
    }

    paragraph(plain(member(document, "disclaimer")), { 8.5, kMuted }, { 13.5, 0 });
}

} // namespace

QStringList reportFontFamilies()
{
    // Noto's faces carry the OpenType tables of their scripts (fonts-noto-core on Debian); Segoe UI
    // and Nirmala UI do the same on Windows. A missing face is passed over.
    return { QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Devanagari"),
        QStringLiteral("Noto Sans Bengali"), QStringLiteral("Noto Sans Gurmukhi"),
        QStringLiteral("Noto Sans Gujarati"), QStringLiteral("Noto Sans Oriya"),
        QStringLiteral("Noto Sans Tamil"), QStringLiteral("Noto Sans Telugu"),
        QStringLiteral("Noto Sans Kannada"), QStringLiteral("Noto Sans Malayalam"),
        QStringLiteral("Segoe UI"), QStringLiteral("Nirmala UI") };
}

std::optional<QByteArray> renderReportPdf(const Json& document)
{
    PdfPages pages(
        reportFontFamilies(), { 18 * kMillimetre, 20 * kMillimetre, 18 * kMillimetre, 20 * kMillimetre });
    pages.setTitle(plain(member(document, "title")));
    layOut(pages, document);
    return pages.finish();
}

} // namespace elvane
