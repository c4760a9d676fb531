#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace elvane {

// How a text is drawn. Sizes and lengths on the pages are in PDF points (1/72 inch).
struct TextStyle {
    double points = 10.5;
    QColor colour = Qt::black;
    bool bold = false;
};

// Space above and below a paragraph or a table. The gap between two neighbours is the larger of
// the two, and a page never starts with a gap.
struct Spacing {
    double before = 0;
    double after = 0;
};

// Writes plain texts and table rows down A4 pages of a PDF, breaking pages between lines. Pango
// shapes every script with HarfBuzz and Cairo writes each cluster's letters beside its glyphs,
// so what a viewer copies or finds is the text that was drawn.
class PdfPages {
public:
    struct Margins {
        double left, top, right, bottom;
    };

    // `families` are tried in order for each letter: it is drawn with the first that has it.
    PdfPages(const QStringList& families, const Margins& margins);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    void setTitle(const QString& title);

    // The width between the side margins.
    double textWidth() const;

    // A paragraph across the text width, broken between lines where a page ends. Given a
    // `keepRoom`, it is kept whole and starts a page when less than that many points would be
    // left below its last line (a heading stays with what follows it).
    void paragraph(const QString& text, const TextStyle& style, Spacing spacing, double keepRoom = 0);

    // One row of a table: cells side by side with the given widths (shares of the text width)
    // and styles, framed in `rule`. A row moves to the next page whole unless it is taller
    // than a page.
    void tableRow(const QStringList& cells, const std::vector<double>& shares,
        const std::vector<TextStyle>& styles, const QColor& rule, Spacing spacing);

    // The PDF's bytes; nothing when Cairo failed. The pages are finished: nothing more can be added.
    std::optional<QByteArray> finish();

private:
    struct Cell;
    struct Canvas;

    double contentHeight() const;
    void lay(Cell& cell, const QString& text, const TextStyle& style, double padding = 0);
    void flow(std::vector<Cell>& cells, double padding, const QColor* rule, bool keepTogether);
    void gap(Spacing spacing);
    void newPage();

    std::unique_ptr<Canvas> _canvas;
    QByteArray _bytes;
    QString _families;
    Margins _margins;
    double _y = 0; // below the top margin
    bool _pageEmpty = true;
    double _pendingGap = 0;
};

} // namespace elvane
