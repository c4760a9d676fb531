/*
 * Makes shadow images on the CPU: a shape is painted as an opaque mask, its alpha is blurred as
 * floats, and the result is tinted and laid onto a transparent canvas. Boxes and texts share these
 * steps. The reach computed from sigma sets the canvas margin, so that the blur has room to fade
 * out. Box images meant for stretching are kept in a cache, while the others are made on each
 * call.
 */
#include "glow_images.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace elvane {

namespace {

// Box widths whose three passes approximate a Gaussian of `sigma`.
std::array<int, 3> boxWidths(double sigma)
{
    // Must match the array's length and the number of passes the formula below assumes.
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    // Only odd widths have a middle pixel; an even one would shift the blur sideways.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // Mixes narrow and wide boxes so that their variances add up to about sigma squared. For sigma
    // 6.27, ideal is 12.6, lower 11 and upper 13; m is 0.66, rounded to 1, giving widths 11, 13,
    // 13.
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int lowerCount = int(std::lround(m));
    std::array<int, 3> widths {};
    for (int i = 0; i < n; ++i)
        widths[size_t(i)] = i < lowerCount ? lower : upper;
    return widths;
}

// One box pass along a line of `count` values `stride` apart, with zeros beyond the ends.
void boxLine(const float* in, float* out, int count, int stride, int radius)
{
    // A running sum makes the cost independent of the radius. `in` and `out` must be different
    // buffers, because values behind the current one are still read after their output is written.
    const float scale = 1.0f / float(2 * radius + 1);
    float sum = 0;
    // The window of the first value: itself and the `radius` values after it.
    for (int i = 0; i <= std::min(radius, count - 1); ++i)
        sum += in[i * stride];
    for (int i = 0; i < count; ++i) {
        out[i * stride] = sum * scale;
        const int enter = i + radius + 1;
        const int leave = i - radius;
        if (enter < count)
            sum += in[enter * stride];
        if (leave >= 0)
            sum -= in[leave * stride];
    }
}

std::vector<float> alphaOf(const QImage& image)
{
    std::vector<float> alpha(size_t(image.width()) * size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        // Reads pixels as 32-bit values, which fits the canvases made by transparentCanvas().
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            alpha[size_t(y) * size_t(image.width()) + size_t(x)] = float(qAlpha(line[x])) / 255.0f;
    }
    return alpha;
}

QImage transparentCanvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

// Lays `alpha` (0 to 1) of `colour` over what `image` (premultiplied) holds.
void composite(QImage& image, const std::vector<float>& alpha, const QColor& colour)
{
    const float opacity = float(colour.alphaF());
    const float red = float(colour.red());
    const float green = float(colour.green());
    const float blue = float(colour.blue());
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float* coverage = alpha.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            // The cap keeps `keep` from turning negative when rounding in the blur pushes coverage
            // slightly above 1.
            const float a = std::min(coverage[x] * opacity, 1.0f);
            if (a <= 0)
                continue;
            const QRgb under = line[x];
            const float keep = 1 - a;
            // Rounded to the nearest; every term is positive.
            auto mix = [&](float top, int below) { return int(top * a + float(below) * keep + 0.5f); };
            // Multiplying the plain colour by `a` premultiplies it, as the format needs. Red 200
            // at a = 0.5 over an empty pixel gives red 100 and alpha 128.
            line[x] = qRgba(mix(red, qRed(under)), mix(green, qGreen(under)), mix(blue, qBlue(under)),
                mix(255.0f, qAlpha(under)));
        }
    }
}

} // namespace

void gaussianBlur(std::vector<float>& alpha, int width, int height, double sigma)
{
    if (sigma <= 0 || width <= 0 || height <= 0)
        return;
    std::vector<float> scratch(alpha.size());
    for (int boxWidth : boxWidths(sigma)) {
        const int radius = (boxWidth - 1) / 2;
        // A box one pixel wide changes nothing, so the pass is skipped.
        if (radius <= 0)
            continue;
        // Rows go from alpha to scratch and columns back again, so each round ends with its result
        // in `alpha`.
        for (int y = 0; y < height; ++y)
            boxLine(alpha.data() + size_t(y) * size_t(width), scratch.data() + size_t(y) * size_t(width),
                width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxLine(scratch.data() + x, alpha.data() + x, height, width, radius);
    }
}

std::vector<BoxShadow> neonGlowShadows(const QColor& colour, double strength)
{
    // Scales the colour's own alpha; the clamp keeps a strength out of range from giving an
    // invalid one.
    auto faded = [&](double opacity) {
        QColor c = colour;
        c.setAlphaF(float(std::clamp(colour.alphaF() * opacity, 0.0, 1.0)));
        return c;
    };
    return {
        { faded(0.28 * strength), 18 * strength, -2 },
        { faded(0.12 * strength), 36 * strength, -4 },
    };
}

ShadowReach shadowReach(const std::vector<BoxShadow>& shadows, double cornerRadius)
{
    ShadowReach reach;
    for (const auto& shadow : shadows) {
        // A Gaussian has all but vanished three sigmas out. For the neon glow at strength 1 the
        // second shadow has sigma 21.28, so it reaches 63.85 - 4, rounded up to 60 pixels outside.
        const double blurReach = 3 * shadow.sigma();
        reach.outside = std::max(reach.outside, int(std::ceil(std::max(0.0, blurReach + shadow.spread))));
        // The spread counts by its size here, since moving the edge either way shifts where the
        // shadow varies. With corner radius 12 that same shadow gives 12 + 63.85 + 4, rounded up
        // to 80.
        reach.inside
            = std::max(reach.inside, int(std::ceil(cornerRadius + blurReach + std::abs(shadow.spread))));
    }
    return reach;
}

QImage boxShadowImage(const std::vector<BoxShadow>& shadows, double cornerRadius, QSizeF boxSize)
{
    const ShadowReach reach = shadowReach(shadows, cornerRadius);
    // Fractional sizes are rounded up so that the far edge is not cut off.
    const QSize canvas(int(std::ceil(boxSize.width())) + 2 * reach.outside,
        int(std::ceil(boxSize.height())) + 2 * reach.outside);
    QImage result = transparentCanvas(canvas);
    for (const auto& shadow : shadows) {
        if (shadow.colour.alpha() == 0)
            continue;
        QImage mask = transparentCanvas(canvas);
        {
            // The inner block ends the painter before the mask's pixels are read.
            QPainter painter(&mask);
            painter.setRenderHint(QPainter::Antialiasing);
            const QRectF box = QRectF(QPointF(reach.outside, reach.outside), boxSize)
                                   .adjusted(-shadow.spread, -shadow.spread, shadow.spread, shadow.spread);
            const double radius = std::max(0.0, cornerRadius + shadow.spread);
            // A negative spread can shrink a small box to nothing; the mask then stays empty and
            // adds no shadow.
            if (box.width() > 0 && box.height() > 0) {
                QPainterPath path;
                path.addRoundedRect(box, radius, radius);
                painter.fillPath(path, Qt::black);
            }
        }
        std::vector<float> alpha = alphaOf(mask);
        gaussianBlur(alpha, canvas.width(), canvas.height(), shadow.sigma());
        composite(result, alpha, shadow.colour);
    }
    return result;
}

QImage boxShadowNinePatch(const std::vector<BoxShadow>& shadows, double cornerRadius)
{
    static QHash<QString, QImage> made; // the views' thread only
    // The key must name whatever shapes the image: a new field in BoxShadow that affects drawing
    // has to be added, or different looks would share one picture.
    QString key = QString::number(cornerRadius);
    for (const auto& shadow : shadows)
        key += QStringLiteral("/%1,%2,%3").arg(shadow.colour.rgba()).arg(shadow.blur).arg(shadow.spread);
    auto it = made.constFind(key);
    if (it != made.constEnd())
        return *it;
    // The smallest box with a flat middle pixel: inside 80 gives 161, and with outside 60 an image
    // 281 pixels square.
    const int side = 2 * shadowReach(shadows, cornerRadius).inside + 1;
    QImage image = boxShadowImage(shadows, cornerRadius, QSizeF(side, side));
    made.insert(key, image);
    return image;
}

int textShadowMargin(double blur)
{
    return int(std::ceil(3 * BoxShadow { {}, blur, 0 }.sigma()));
}

QImage textShadowImage(const TextGlowLayout& layout, const QColor& colour, double blur)
{
    QString text = layout.text;
    // Eliding comes before the layout, so the lines are built from the shortened text.
    if (layout.elide && layout.width >= 0)
        text = QFontMetricsF(layout.font).elidedText(text, Qt::ElideRight, layout.width);

    QTextLayout lines(text, layout.font);
    QTextOption option;
    option.setWrapMode(
        layout.wrap && layout.width >= 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Without a width the line is a million units long, and centring or right-aligning would push
    // the text far off the canvas.
    option.setAlignment(layout.width >= 0 ? layout.alignment : Qt::AlignLeft);
    lines.setTextOption(option);
    lines.beginLayout();
    double height = 0;
    double naturalWidth = 0;
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(layout.width >= 0 ? layout.width : 1e6);
        // Each line starts where the heights of those before it end.
        line.setPosition(QPointF(0, height));
        height += line.height();
        naturalWidth = std::max(naturalWidth, line.naturalTextWidth());
    }
    lines.endLayout();

    const double boxWidth = layout.width >= 0 ? layout.width : naturalWidth;
    const int margin = textShadowMargin(blur);
    const QSize canvas(int(std::ceil(boxWidth)) + 2 * margin, int(std::ceil(height)) + 2 * margin);
    // No width or height besides the margins means there is no text to show; the null image draws
    // nothing.
    if (canvas.width() <= 2 * margin || canvas.height() <= 2 * margin)
        return {};
    QImage mask = transparentCanvas(canvas);
    {
        QPainter painter(&mask);
        // Only the mask's alpha is used; the real colour comes in after the blur.
        painter.setPen(Qt::black);
        lines.draw(&painter, QPointF(margin, margin));
    }
    std::vector<float> alpha = alphaOf(mask);
    gaussianBlur(alpha, canvas.width(), canvas.height(), BoxShadow { {}, blur, 0 }.sigma());
    QImage result = transparentCanvas(canvas);
    composite(result, alpha, colour);
    return result;
}

} // namespace elvane
