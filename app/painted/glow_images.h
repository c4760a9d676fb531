#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <vector>

namespace elvane {

// Blurred shapes drawn once on the CPU, so glows cost the scene graph nothing but a texture.

// One soft shadow under a rounded box, spelt as designers do: the blur radius (its
// Gaussian sigma is 0.57735 · blur + 0.5), the spread that grows (or, negative, shrinks)
// the box before blurring, and the colour with its opacity.
struct BoxShadow {
    QColor colour;
    double blur = 0;
    double spread = 0;

    double sigma() const { return blur > 0 ? blur * 0.57735 + 0.5 : 0; }
};

// The two shadows of a neon glow of `strength` s: the colour at 0.28·s with blur 18·s and
// spread −2, and at 0.12·s with blur 36·s and spread −4.
std::vector<BoxShadow> neonGlowShadows(const QColor& colour, double strength);

// How far the shadows reach outside the box, and how far inside its edge they still vary.
struct ShadowReach {
    int outside = 0;
    int inside = 0;
};
ShadowReach shadowReach(const std::vector<BoxShadow>& shadows, double cornerRadius);

// The shadows of a box of `boxSize` with corners of `cornerRadius`, drawn on a canvas that
// leaves `reach.outside` pixels around the box. With `boxSize` at 2·inside + 1 square the
// image is a nine-patch: its borders are outside + inside wide, and its 1-pixel middle
// row and column are the flat inner colour.
QImage boxShadowImage(const std::vector<BoxShadow>& shadows, double cornerRadius, QSizeF boxSize);

// The nine-patch of `shadows`, shared by every box with the same look (made once, then cached).
QImage boxShadowNinePatch(const std::vector<BoxShadow>& shadows, double cornerRadius);

// How the glowing text is laid out: as a Text item lays out plain text.
struct TextGlowLayout {
    QString text;
    QFont font;
    double width = -1; // the line width; negative for one line of natural width
    bool wrap = false;
    bool elide = false; // elided at the right end when it does not fit `width`
    Qt::Alignment alignment = Qt::AlignLeft;
};

// The blurred shadow of the text in `colour`, on a canvas with a margin of `margin(blur)`
// pixels on every side around the text's own box.
QImage textShadowImage(const TextGlowLayout& layout, const QColor& colour, double blur);
int textShadowMargin(double blur);

// Blurs an alpha mask (row-major, `width` by `height`) in place with a Gaussian of `sigma`,
// approximated by three box blurs; outside the mask counts as transparent.
void gaussianBlur(std::vector<float>& alpha, int width, int height, double sigma);

} // namespace elvane
