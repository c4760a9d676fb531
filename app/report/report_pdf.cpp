#include "report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <optional>

namespace elvane {

namespace {

// Faces that carry the OpenType tables for each Indian script: Nirmala UI on Windows, the
// Noto faces elsewhere; a missing face is passed over.
QString scriptFamily(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Devanagari:
        return QStringLiteral("Noto Sans Devanagari");
    case QChar::Script_Bengali:
        return QStringLiteral("Noto Sans Bengali");
    case QChar::Script_Gurmukhi:
        return QStringLiteral("Noto Sans Gurmukhi");
    case QChar::Script_Gujarati:
        return QStringLiteral("Noto Sans Gujarati");
    case QChar::Script_Oriya:
        return QStringLiteral("Noto Sans Oriya");
    case QChar::Script_Tamil:
        return QStringLiteral("Noto Sans Tamil");
    case QChar::Script_Telugu:
        return QStringLiteral("Noto Sans Telugu");
    case QChar::Script_Kannada:
        return QStringLiteral("Noto Sans Kannada");
    case QChar::Script_Malayalam:
        return QStringLiteral("Noto Sans Malayalam");
    default:
        return {};
    }
}

// A text of the document; an absent one is left blank rather than spelt "null".
QString plain(const Json& value)
{
    return value.is_null() ? QString() : textOf(value);
}

const QColor kInk(0x1f, 0x29, 0x37);
const QColor kMuted(0x6b, 0x72, 0x80);
const QColor kRule(0xd1, 0xd5, 0xdb);

QTextCharFormat textFormat(qreal points, const QColor& colour, bool bold = false)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setForeground(colour);
    return format;
}

// The face a letter's script needs: its Indian script's face, or empty for Latin and the rest;
// nothing for spaces, punctuation, digits and combining marks, which follow their neighbours.
std::optional<QString> faceOf(QChar c)
{
    const QChar::Script script = c.script();
    if (script <= QChar::Script_Common || c.isSurrogate())
        return std::nullopt;
    return scriptFamily(script);
}

// Writes the text in runs of one script each, every run in its script's face: a Latin word
// keeps the Latin face even inside a Hindi sentence.
void insertRuns(QTextCursor& cursor, const QString& text, QTextCharFormat format)
{
    QString face;
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end <= start)
            return;
        const QString run = text.mid(start, end - start);
        format.setFontFamilies(reportFontFamilies(face.isEmpty() ? QString() : run));
        cursor.insertText(run, format);
        start = end;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto next = faceOf(text[i]);
        if (next && *next != face) {
            flush(i);
            face = *next;
        }
    }
    flush(text.size());
}

QTextBlockFormat spacing(qreal before, qreal after)
{
    QTextBlockFormat format;
    format.setTopMargin(before);
    format.setBottomMargin(after);
    format.setLineHeight(125, QTextBlockFormat::ProportionalHeight);
    return format;
}

// Each paragraph after the first opens a new block; the first fills the document's own.
void paragraph(
    QTextCursor& cursor, const QString& text, const QTextBlockFormat& block, const QTextCharFormat& chars)
{
    if (cursor.document()->isEmpty())
        cursor.setBlockFormat(block);
    else
        cursor.insertBlock(block);
    insertRuns(cursor, text, chars);
}

std::vector<qreal> columnShares(const Json& widths, size_t columns)
{
    std::vector<qreal> shares;
    if (widths.is_array() && widths.size() == columns) {
        for (const Json& width : widths) {
            if (!width.is_number() || width.get<double>() <= 0)
                break;
            shares.push_back(width.get<double>());
        }
    }
    if (shares.size() != columns)
        shares.assign(columns, 1.0);
    return shares;
}

void table(QTextCursor& cursor, const Json& rows, const Json& widths)
{
    if (!rows.is_array() || rows.empty())
        return;
    size_t columns = widths.is_array() ? widths.size() : 0;
    for (const Json& row : rows)
        columns = std::max(columns, row.is_array() ? row.size() : size_t(0));
    if (columns == 0)
        return;

    const std::vector<qreal> shares = columnShares(widths, columns);
    qreal total = 0;
    for (qreal share : shares)
        total += share;
    QList<QTextLength> constraints;
    for (qreal share : shares)
        constraints << QTextLength(QTextLength::PercentageLength, 100 * share / total);

    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(constraints);
    format.setBorder(1);
    format.setBorderBrush(kRule);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(6);
    format.setTopMargin(4);
    format.setBottomMargin(10);

    QTextTable* grid = cursor.insertTable(int(rows.size()), int(columns), format);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Json& row = rows[r];
        for (size_t c = 0; c < columns; ++c) {
            QTextCursor cell = grid->cellAt(int(r), int(c)).firstCursorPosition();
            const QString text = row.is_array() && c < row.size() ? plain(row[c]) : QString();
            cell.setBlockFormat(spacing(0, 0));
            insertRuns(cell, text, textFormat(9.5, kInk, c == 0));
        }
    }
    cursor.movePosition(QTextCursor::End);
}

void layOut(QTextDocument& doc, const Json& document)
{
    QColor accent = QColor::fromString(plain(member(document, "accent")));
    if (!accent.isValid())
        accent = kInk;

    QTextCursor cursor(&doc);
    const QString title = plain(member(document, "title"));
    paragraph(cursor, title, spacing(0, 4), textFormat(20, accent, true));
    const QString subtitle = plain(member(document, "subtitle"));
    paragraph(cursor, subtitle, spacing(0, 14), textFormat(12.5, kMuted));

    const Json& blocks = member(document, "blocks");
    for (const Json& block : blocks.is_array() ? blocks : Json::array()) {
        if (!block.is_array() || block.empty())
            continue;
        const std::string kind = textOfUtf8(block[0]);
        const Json& content = block.size() > 1 ? block[1] : Json();
        if (kind == "h2")
            paragraph(cursor, plain(content), spacing(12, 6), textFormat(13.5, accent, true));
        else if (kind == "p")
            paragraph(cursor, plain(content), spacing(0, 8), textFormat(10.5, kInk));
        else if (kind == "tbl")
            table(cursor, content, block.size() > 2 ? block[2] : Json());
    }

    const QString disclaimer = plain(member(document, "disclaimer"));
    paragraph(cursor, disclaimer, spacing(18, 0), textFormat(8.5, kMuted));
}

} // namespace

QStringList reportFontFamilies(const QString& text)
{
    QStringList families;
    for (QChar c : text) {
        const QString family = scriptFamily(c.script());
        if (!family.isEmpty()) {
            families << QStringLiteral("Nirmala UI") << family;
            break;
        }
    }
    // The script's face first keeps Qt from trying a Latin face without the script's shaping
    // tables, and keeps the choice the same on every machine that has these faces.
    families << QStringLiteral("Segoe UI") << QStringLiteral("Noto Sans");
    return families;
}

std::optional<QByteArray> renderReportPdf(const Json& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;

    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 20, 18, 20), QPageLayout::Millimeter));
    writer.setTitle(plain(member(document, "title")));
    writer.setCreator(QStringLiteral("TALVEN Elvane"));

    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setDocumentMargin(0);
    QFont base;
    base.setFamilies(reportFontFamilies({}));
    base.setPointSizeF(10.5);
    doc.setDefaultFont(base);
    layOut(doc, document);

    // The painter draws inside the page margins, so one page of the document is the painted area.
    const QSizeF page(writer.width(), writer.height());
    doc.setPageSize(page);

    QPainter painter;
    if (!painter.begin(&writer))
        return std::nullopt;
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0 && !writer.newPage())
            return std::nullopt;
        painter.save();
        painter.translate(0, -i * page.height());
        doc.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        painter.restore();
    }
    if (!painter.end())
        return std::nullopt;
    buffer.close();
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace elvane
