#include "platform/Resampling.h"
#include "platform/Image.h"
#include "platform/SquareCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace nookly {
namespace {

// Where row `y` crosses mid-grey going right, to a fraction of a pixel.
double crossing(const QImage &image, int y)
{
    for (int x = 1; x < image.width(); ++x) {
        const double left = qGray(image.pixel(x - 1, y));
        const double right = qGray(image.pixel(x, y));
        if (left < 127.5 && right >= 127.5)
            return x - 1 + (127.5 - left) / (right - left);
    }
    return -1;
}

// How far the mid-grey line of a slanted edge strays from a straight line at most, in pixels.
double wobble(const QImage &image)
{
    std::vector<std::pair<double, double>> points;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        points.emplace_back(y, crossing(image, y));
    double sy = 0, sx = 0, syy = 0, syx = 0;
    for (const auto &[y, x] : points) {
        sy += y;
        sx += x;
        syy += y * y;
        syx += y * x;
    }
    const double n = double(points.size());
    const double slope = (n * syx - sy * sx) / (n * syy - sy * sy);
    const double offset = (sx - slope * sy) / n;
    double worst = 0;
    for (const auto &[y, x] : points)
        worst = std::max(worst, std::abs(x - (slope * y + offset)));
    return worst;
}

TEST(ResamplingTest, ASlantedEdgeComesOutStraighterThanBilinearAndNeverRings)
{
    // Black left of a one-in-two slope, white right of it, without anti-aliasing: the stairs
    // of a small icon's edge.
    QImage edge(16, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            edge.setPixel(x, y, x < 4 + y / 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));

    const QImage cubic = resampledCubic(edge, QSize(128, 128));
    ASSERT_EQ(cubic.size(), QSize(128, 128));
    EXPECT_EQ(cubic.format(), QImage::Format_ARGB32_Premultiplied);
    const QImage bilinear = edge.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(wobble(cubic), wobble(bilinear) * 0.6) << wobble(cubic) << " against " << wobble(bilinear);

    // Every row only brightens from black to white: no ripple beside the edge.
    for (int y = 0; y < cubic.height(); ++y)
        for (int x = 1; x < cubic.width(); ++x)
            ASSERT_GE(qGray(cubic.pixel(x, y)), qGray(cubic.pixel(x - 1, y))) << x << "," << y;

    EXPECT_TRUE(resampledCubic(QImage(), QSize(4, 4)).isNull());
    EXPECT_TRUE(resampledCubic(edge, QSize(0, 4)).isNull());
}

TEST(ResamplingTest, AnOpaqueShapeOnTransparencyStaysAValidPremultipliedPicture)
{
    // No colour may come out above its alpha, and the shape keeps its opaque middle.
    QImage dot(8, 8, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            dot.setPixel(x, y, qRgba(200, 30, 30, 255));
    const QImage big = resampledCubic(dot, QSize(64, 64));
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            const QRgb p = big.pixel(x, y);
            ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}), qAlpha(p)) << x << "," << y;
        }
    EXPECT_EQ(qAlpha(big.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(big.pixel(32, 32)), 255);
}

TEST(ResamplingTest, AntialiasedEdgesOfAColorShapeKeepItsColor)
{
    // A disc of one colour with soft edges on transparency: every edge pixel is that colour at
    // part strength. Filtering the colour as if it were not premultiplied weights it by alpha
    // twice, so the enlarged edge comes out lighter than the disc, a pale halo around it.
    const QColor colour(40, 110, 200);
    QImage disc(12, 12, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    }
    const QImage big = resampledCubic(disc, QSize(96, 96));
    ASSERT_FALSE(big.isNull());
    int edgePixels = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            const QRgb p = big.pixel(x, y);
            // Below this alpha the rounding of the premultiplied bytes alone moves the colour.
            if (qAlpha(p) < 48)
                continue;
            edgePixels += qAlpha(p) < 255;
            const QColor shown = QColor::fromRgba(qUnpremultiply(p));
            ASSERT_NEAR(shown.red(), colour.red(), 6) << x << "," << y << " alpha " << qAlpha(p);
            ASSERT_NEAR(shown.green(), colour.green(), 6) << x << "," << y << " alpha " << qAlpha(p);
            ASSERT_NEAR(shown.blue(), colour.blue(), 6) << x << "," << y << " alpha " << qAlpha(p);
        }
    EXPECT_GT(edgePixels, 100);
}

TEST(ResamplingTest, TheSquareCanvasEnlargesSmallBitmapsWithTheCubic)
{
    QImage edge(8, 8, QImage::Format_ARGB32_Premultiplied);
    edge.fill(Qt::white);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            edge.setPixel(x, y, qRgb(0, 0, 0));
    const QImage canvas = squareCanvas(Image::fromBitmap(edge), 128, Qt::white);
    EXPECT_EQ(canvas, resampledCubic(edge, QSize(128, 128)).convertToFormat(canvas.format()));
}

} // namespace
} // namespace nookly
