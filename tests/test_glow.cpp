// The blurred glow images and the painted background.

#include "painted/glow_images.h"
#include "painted/hud.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <numeric>

using namespace elvane;

class TestGlow : public QObject {
    Q_OBJECT

private slots:
    void neonGlowIsTwoShadowsScaledByStrength()
    {
        // At strength 0.5 the expected alphas are 0.28 * 0.5 = 0.14 and 0.12 * 0.5 = 0.06, the
        // same two factors the nine-patch test uses for its middle pixel.
        const auto shadows = neonGlowShadows(QColor(200, 100, 50), 0.5);
        QCOMPARE(shadows.size(), size_t(2));
        QVERIFY(qAbs(shadows[0].colour.alphaF() - 0.14) < 0.01);
        QCOMPARE(shadows[0].blur, 9.0);
        QCOMPARE(shadows[0].spread, -2.0);
        QVERIFY(qAbs(shadows[1].colour.alphaF() - 0.06) < 0.01);
        QCOMPARE(shadows[1].blur, 18.0);
        QCOMPARE(shadows[1].spread, -4.0);
        // rgb() reports full opacity whatever the alpha, so this compares the colour channels
        // alone.
        QCOMPARE(shadows[0].colour.rgb(), QColor(200, 100, 50).rgb());
    }

    void blurKeepsTheAmountAndSpreadsIt()
    {
        const int w = 61, h = 61;
        std::vector<float> alpha(size_t(w * h), 0.0f);
        // Pixels lie row by row, so index y * w + x with x = y = 30 is the exact centre of the 61
        // by 61 field.
        alpha[size_t(30 * w + 30)] = 1.0f;
        gaussianBlur(alpha, w, h, 4.0);
        // The centre is 30 pixels, or 7.5 sigmas, from each edge, so next to nothing can be lost
        // over the border and the sum has to stay near 1.
        QVERIFY(qAbs(std::accumulate(alpha.begin(), alpha.end(), 0.0f) - 1.0f) < 1e-3);
        // A two-dimensional Gaussian with sigma 4 peaks at 1 / (2 * pi * 16), about 0.01, well
        // below this limit.
        QVERIFY(alpha[size_t(30 * w + 30)] < 0.05f);
        QVERIFY(alpha[size_t(30 * w + 34)] > 0.0f); // one sigma away
        QCOMPARE(alpha[size_t(30 * w + 33)], alpha[size_t(30 * w + 27)]); // symmetric
        // QCOMPARE's tolerance for floats is relative, so against zero it asks for exactly zero:
        // the blur has to stop short of the corner instead of trailing off into tiny values.
        QCOMPARE(alpha[0], 0.0f);
    }

    void ninePatchIsSymmetricWithAFlatMiddleAndClearCorners()
    {
        const QColor tint(0xE8, 0x79, 0xF9);
        const auto shadows = neonGlowShadows(tint, 0.35);
        const ShadowReach reach = shadowReach(shadows, 16);
        const QImage image = boxShadowNinePatch(shadows, 16);
        // Twice the reach plus one leaves a single middle row and column, the part a nine-patch
        // can stretch without distorting the borders.
        const int side = 2 * (reach.outside + reach.inside) + 1;
        QCOMPARE(image.size(), QSize(side, side));
        // Symmetric up to rounding: the four corners of the patch are mirror images.
        for (int y = 0; y < side; y += 7) {
            for (int x = 0; x < side; x += 5) {
                const int alpha = qAlpha(image.pixel(x, y));
                QVERIFY(qAbs(alpha - qAlpha(image.pixel(side - 1 - x, y))) <= 1);
                QVERIFY(qAbs(alpha - qAlpha(image.pixel(x, side - 1 - y))) <= 1);
            }
        }
        // Any alpha left in the corner would show as a hard edge where the image ends.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        // The middle is both shadows at full cover, one over the other.
        const double a1 = 0.28 * 0.35, a2 = 0.12 * 0.35;
        // With strength 0.35 the alphas are 0.098 and 0.042. One over the other gives 0.098 +
        // 0.042 * 0.902 = 0.136, or about 35 out of 255.
        QVERIFY(qAbs(qAlpha(image.pixel(side / 2, side / 2)) - 255 * (a1 + a2 * (1 - a1))) <= 2);
        // Same look, same image: made once.
        QCOMPARE(boxShadowNinePatch(shadows, 16).cacheKey(), image.cacheKey());
    }

    void textShadowSitsInsideItsMargin()
    {
        QFont font;
        font.setPixelSize(26);
        TextGlowLayout layout { QStringLiteral("Favourable"), font };
        // An empty text has nothing to cast a shadow, and the result is a null image, not a blank
        // one.
        QVERIFY(textShadowImage({ QString(), font }, Qt::red, 12).isNull());

        const QImage image = textShadowImage(layout, QColor(255, 0, 0, 140), 12);
        const int margin = textShadowMargin(12);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 2 * margin + 40);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        int strongest = 0;
        // Only the middle row between the margins is searched, where the shadow of the letters
        // should be strongest.
        for (int x = margin; x < image.width() - margin; ++x)
            strongest = std::max(strongest, qAlpha(image.pixel(x, image.height() / 2)));
        // Blurring spreads alpha but cannot raise it above the 140 of the colour passed in; the
        // lower limit shows that something was drawn.
        QVERIFY(strongest > 20 && strongest <= 140);

        // Laid out in a width, the text wraps onto more lines; elided, it stays on one.
        layout.text = QStringLiteral("Very favourable indeed, and more so");
        layout.width = 120;
        layout.wrap = true;
        const int wrapped = textShadowImage(layout, Qt::red, 12).height();
        layout.wrap = false;
        layout.elide = true;
        const int elided = textShadowImage(layout, Qt::red, 12).height();
        QVERIFY(wrapped > elided);
        // A given width fixes the image's width, margins added on both sides, however short the
        // elided line turns out.
        QCOMPARE(textShadowImage(layout, Qt::red, 12).width(), 120 + 2 * margin);
    }

    void backgroundRepaintsOnlyWhenItsLookOrSizeChanges()
    {
        QQuickWindow window;
        window.resize(400, 300);
        auto* background = new HudBackground(window.contentItem());
        background->setSize(QSizeF(400, 300));
        background->setPrimary(QColor(0xE8, 0x79, 0xF9));
        background->setSecondary(QColor(0x2D, 0xD4, 0xBF));
        background->setBackground(QColor(0x07, 0x0A, 0x12));
        window.show();
        // Everything set before the window is shown goes into one first paint. Painting comes with
        // a frame, hence the polling.
        QTRY_COMPARE(background->paintCount(), 1);

        background->setPrimary(QColor(0xE8, 0x79, 0xF9)); // the same colour
        // A frame drawn after it would have carried a repaint.
        QSignalSpy frames(&window, &QQuickWindow::frameSwapped);
        window.update();
        // Without waiting for a real frame, the count below would still be 1 simply because no
        // repaint had had its chance yet.
        QTRY_VERIFY(frames.count() > 0);
        QCOMPARE(background->paintCount(), 1);

        background->setDark(false);
        QTRY_COMPARE(background->paintCount(), 2);
        // Only the width differs, 400 to 300, and that is enough for a repaint.
        background->setSize(QSizeF(300, 300));
        QTRY_COMPARE(background->paintCount(), 3);
    }
};

// This main creates the GUI application that the fonts and the window need.
QTEST_MAIN(TestGlow)
#include "test_glow.moc"
