#include "pdf_pages.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>

namespace elvane {

namespace {

// A4 in points.
constexpr double kPageWidth = 210 / 25.4 * 72;
constexpr double kPageHeight = 297 / 25.4 * 72;
constexpr double kRuleWidth = 0.75;
constexpr float kLineSpacing = 1.25f;

template <typename T> using GObjectPtr = std::unique_ptr<T, decltype(&g_object_unref)>;

double points(int pangoUnits)
{
    return pango_units_to_double(pangoUnits);
}

cairo_status_t appendBytes(void* bytes, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(bytes)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

void setColour(cairo_t* cairo, const QColor& colour)
{
    cairo_set_source_rgb(cairo, colour.redF(), colour.greenF(), colour.blueF());
}

bool drawsNothing(const PangoGlyphInfo& glyph)
{
    return glyph.glyph == PANGO_GLYPH_EMPTY || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
}

// Draws one run of a line with its origin at (x, baseline) and gives Cairo, beside the glyphs,
// the letters each stretch of them stands for; Cairo writes those letters into the PDF's text.
// Pango gives a stretch per letter, but a viewer rebuilds words from where each letter's glyph
// sits: a vowel sign or a half letter drawn back over its consonant, or one that takes no room,
// looks to it like a new word or a letter printed twice. So a word with such a glyph goes out
// as one stretch, its letters spread over the whole word; other words go grapheme by grapheme.
void showRun(cairo_t* cairo, const char* text, const PangoLogAttr* attrs, int attrCount, PangoGlyphItem* run,
    double x, double baseline)
{
    PangoGlyphString* glyphs = run->glyphs;
    PangoItem* item = run->item;
    // A letter no face has is drawn as Pango draws it, as a box with its code.
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        if ((glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
            cairo_move_to(cairo, x, baseline);
            pango_cairo_show_glyph_item(cairo, text, run);
            return;
        }
    }

    std::vector<cairo_glyph_t> drawn;
    drawn.reserve(size_t(glyphs->num_glyphs));
    int advance = 0;
    for (int i = 0; i < glyphs->num_glyphs; ++i) {
        const PangoGlyphInfo& glyph = glyphs->glyphs[i];
        if (!drawsNothing(glyph)) {
            drawn.push_back({ glyph.glyph, x + points(advance + glyph.geometry.x_offset),
                baseline + points(glyph.geometry.y_offset) });
        }
        advance += glyph.geometry.width;
    }

    struct Stretch {
        cairo_text_cluster_t cluster { 0, 0 };
        bool offPen = false; // a glyph drawn away from its pen position, or taking no room
        bool white = false;
    };
    auto isBoundary = [&](long c) { return c >= attrCount || attrs[c].is_cursor_position; };
    auto isWhite = [&](long c) { return c < attrCount && attrs[c].is_white; };

    // Pango's clusters, joined into graphemes. They come in the text's order whichever way the
    // glyphs run.
    const long firstChar = g_utf8_pointer_to_offset(text, text + item->offset);
    std::vector<Stretch> graphemes;
    Stretch grapheme;
    long graphemeStart = firstChar;
    PangoGlyphItemIter cluster;
    for (bool more = pango_glyph_item_iter_init_start(&cluster, run, text); more;
         more = pango_glyph_item_iter_next_cluster(&cluster)) {
        grapheme.cluster.num_bytes += cluster.end_index - cluster.start_index;
        const int from = std::min(cluster.start_glyph, cluster.end_glyph + 1);
        const int to = std::max(cluster.start_glyph + 1, cluster.end_glyph);
        for (int i = from; i < to; ++i) {
            const PangoGlyphInfo& glyph = glyphs->glyphs[i];
            if (drawsNothing(glyph))
                continue;
            ++grapheme.cluster.num_glyphs;
            grapheme.offPen = grapheme.offPen || glyph.geometry.width == 0 || glyph.geometry.x_offset != 0
                || glyph.geometry.y_offset != 0;
        }
        const long end = firstChar + cluster.end_char;
        if (isBoundary(end)) {
            grapheme.white = isWhite(graphemeStart);
            graphemes.push_back(grapheme);
            grapheme = {};
            graphemeStart = end;
        }
    }
    if (grapheme.cluster.num_bytes > 0 || grapheme.cluster.num_glyphs > 0)
        graphemes.push_back(grapheme);

    std::vector<cairo_text_cluster_t> clusters;
    for (size_t g = 0; g < graphemes.size();) {
        size_t wordEnd = g + 1;
        bool offPen = graphemes[g].offPen;
        if (!graphemes[g].white) {
            for (; wordEnd < graphemes.size() && !graphemes[wordEnd].white; ++wordEnd)
                offPen = offPen || graphemes[wordEnd].offPen;
        }
        if (!offPen) {
            for (; g < wordEnd; ++g)
                clusters.push_back(graphemes[g].cluster);
            continue;
        }
        cairo_text_cluster_t word { 0, 0 };
        for (; g < wordEnd; ++g) {
            word.num_bytes += graphemes[g].cluster.num_bytes;
            word.num_glyphs += graphemes[g].cluster.num_glyphs;
        }
        clusters.push_back(word);
    }

    cairo_set_scaled_font(cairo, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(item->analysis.font)));
    cairo_show_text_glyphs(cairo, text + item->offset, item->length, drawn.data(), int(drawn.size()),
        clusters.data(), int(clusters.size()),
        (item->analysis.level & 1) != 0 ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t(0));
}

void showLine(cairo_t* cairo, PangoLayout* layout, PangoLayoutLine* line, double x, double baseline)
{
    const char* text = pango_layout_get_text(layout);
    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    for (GSList* run = line->runs; run; run = run->next) {
        auto* glyphs = static_cast<PangoGlyphItem*>(run->data);
        showRun(cairo, text, attrs, attrCount, glyphs, x, baseline);
        x += points(pango_glyph_string_get_width(glyphs->glyphs));
    }
}

} // namespace

struct PdfPages::Canvas {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo;
    GObjectPtr<PangoContext> pango;
};

// A text laid out in a box, and how far down it has been drawn.
struct PdfPages::Cell {
    struct Line {
        PangoLayoutLine* line; // owned by the layout
        double x, top, bottom, baseline; // from the layout's top left
    };

    GObjectPtr<PangoLayout> layout { nullptr, &g_object_unref };
    std::vector<Line> lines;
    size_t next = 0; // the first line not drawn yet
    double x = 0; // from the left margin
    double width = 0;
    QColor colour;

    bool done() const { return next >= lines.size(); }
    // The height of the lines from `next` up to `end`.
    double height(size_t end) const { return end > next ? lines[end - 1].bottom - lines[next].top : 0; }
};

PdfPages::PdfPages(const QStringList& families, const Margins& margins)
    : _canvas(
        new Canvas { { cairo_pdf_surface_create_for_stream(&appendBytes, &_bytes, kPageWidth, kPageHeight),
                         &cairo_surface_destroy },
            { nullptr, &cairo_destroy }, { nullptr, &g_object_unref } })
    , _families(families.join(QLatin1Char(',')))
    , _margins(margins)
{
    _canvas->cairo.reset(cairo_create(_canvas->surface.get()));
    _canvas->pango.reset(pango_cairo_create_context(_canvas->cairo.get()));
    // Glyphs placed as the font designs them, not snapped to a screen's pixels: a PDF has none.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(_canvas->pango.get(), options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(_canvas->pango.get(), FALSE);
    cairo_pdf_surface_set_metadata(_canvas->surface.get(), CAIRO_PDF_METADATA_CREATOR, "TALVEN Elvane");
}

PdfPages::~PdfPages() = default;

void PdfPages::setTitle(const QString& title)
{
    cairo_pdf_surface_set_metadata(
        _canvas->surface.get(), CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
}

double PdfPages::textWidth() const
{
    return kPageWidth - _margins.left - _margins.right;
}

void PdfPages::paragraph(const QString& text, const TextStyle& style, Spacing spacing, double keepRoom)
{
    std::vector<Cell> cells(1);
    cells[0].width = textWidth();
    lay(cells[0], text, style);
    gap(spacing);
    if (keepRoom > 0 && !_pageEmpty
        && _y + cells[0].height(cells[0].lines.size()) + keepRoom > contentHeight())
        newPage();
    flow(cells, 0, nullptr, false);
}

void PdfPages::tableRow(const QStringList& cells, const std::vector<double>& shares,
    const std::vector<TextStyle>& styles, const QColor& rule, Spacing spacing)
{
    constexpr double kPadding = 4.5;
    std::vector<Cell> row(size_t(cells.size()));
    double x = 0;
    for (size_t c = 0; c < row.size(); ++c) {
        row[c].x = x;
        row[c].width = textWidth() * (c < shares.size() ? shares[c] : 0);
        x += row[c].width;
        lay(row[c], cells[qsizetype(c)], c < styles.size() ? styles[c] : TextStyle {}, kPadding);
    }
    gap(spacing);
    flow(row, kPadding, &rule, true);
}

std::optional<QByteArray> PdfPages::finish()
{
    if (!_canvas)
        return std::nullopt;
    const bool drawn = cairo_status(_canvas->cairo.get()) == CAIRO_STATUS_SUCCESS;
    _canvas->cairo.reset();
    cairo_surface_finish(_canvas->surface.get());
    const bool written = cairo_surface_status(_canvas->surface.get()) == CAIRO_STATUS_SUCCESS;
    _canvas.reset();
    if (!drawn || !written || _bytes.isEmpty())
        return std::nullopt;
    return _bytes;
}

double PdfPages::contentHeight() const
{
    return kPageHeight - _margins.top - _margins.bottom;
}

void PdfPages::lay(Cell& cell, const QString& text, const TextStyle& style, double padding)
{
    cell.colour = style.colour;
    cell.layout.reset(pango_layout_new(_canvas->pango.get()));
    PangoLayout* layout = cell.layout.get();

    // Set as text, never as markup: "<b>" in a question is printed as it is. Control characters
    // other than line breaks and tabs are left out: they have no glyph (Pango would draw their
    // codes in boxes), and Pango would end the text at a NUL though what follows is still part
    // of it.
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        if (c.category() != QChar::Other_Control || c == u'\n' || c == u'\r' || c == u'\t')
            shown += c;
    }
    const QByteArray utf8 = shown.toUtf8();
    pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, _families.toUtf8().constData());
    pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, style.points * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);

    pango_layout_set_width(layout, pango_units_from_double(std::max(1.0, cell.width - 2 * padding)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_line_spacing(layout, kLineSpacing);
    // A word too long for its line breaks without a hyphen, so copying it gives the word back.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);

    PangoLayoutIter* line = pango_layout_get_iter(layout);
    do {
        int top = 0;
        int bottom = 0;
        PangoRectangle logical;
        pango_layout_iter_get_line_yrange(line, &top, &bottom);
        pango_layout_iter_get_line_extents(line, nullptr, &logical);
        cell.lines.push_back({ pango_layout_iter_get_line_readonly(line), points(logical.x), points(top),
            points(bottom), points(pango_layout_iter_get_baseline(line)) });
    } while (pango_layout_iter_next_line(line));
    pango_layout_iter_free(line);
}

void PdfPages::flow(std::vector<Cell>& cells, double padding, const QColor* rule, bool keepTogether)
{
    cairo_t* cairo = _canvas->cairo.get();
    auto allDone
        = [&] { return std::all_of(cells.begin(), cells.end(), [](const Cell& c) { return c.done(); }); };
    while (!allDone()) {
        const double room = contentHeight() - _y - 2 * padding;
        std::vector<size_t> ends;
        double rest = 0;
        for (const Cell& cell : cells) {
            ends.push_back(cell.lines.size());
            rest = std::max(rest, cell.height(cell.lines.size()));
        }
        if (rest > room) {
            if (!_pageEmpty && keepTogether && rest <= contentHeight() - 2 * padding) {
                newPage();
                continue;
            }
            // The lines that fit, and on an empty page at least one of each cell, so that a line
            // taller than a page still moves on.
            bool any = false;
            for (size_t c = 0; c < cells.size(); ++c) {
                const Cell& cell = cells[c];
                size_t end = cell.next;
                while (end < cell.lines.size() && cell.height(end + 1) <= room)
                    ++end;
                if (end == cell.next && _pageEmpty && !cell.done())
                    ++end;
                ends[c] = end;
                any = any || end > cell.next;
            }
            if (!any) {
                newPage();
                continue;
            }
        }

        const double top = _margins.top + _y;
        double height = 0;
        for (size_t c = 0; c < cells.size(); ++c) {
            Cell& cell = cells[c];
            height = std::max(height, cell.height(ends[c]));
            setColour(cairo, cell.colour);
            for (size_t i = cell.next; i < ends[c]; ++i) {
                const Cell::Line& line = cell.lines[i];
                showLine(cairo, cell.layout.get(), line.line, _margins.left + cell.x + padding + line.x,
                    top + padding + line.baseline - cell.lines[cell.next].top);
            }
        }
        height += 2 * padding;
        if (rule) {
            setColour(cairo, *rule);
            cairo_set_line_width(cairo, kRuleWidth);
            for (const Cell& cell : cells)
                cairo_rectangle(cairo, _margins.left + cell.x, top, cell.width, height);
            cairo_stroke(cairo);
        }
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c].next = ends[c];
        _y += height;
        _pageEmpty = false;
        if (!allDone())
            newPage();
    }
}

void PdfPages::gap(Spacing spacing)
{
    if (!_pageEmpty)
        _y += std::max(_pendingGap, spacing.before);
    _pendingGap = spacing.after;
}

void PdfPages::newPage()
{
    cairo_show_page(_canvas->cairo.get());
    _y = 0;
    _pageEmpty = true;
}

} // namespace elvane
