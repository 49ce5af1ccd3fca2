#include "platform/ImageFilters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nookly {
namespace {

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

int countWhere(const QImage &image, const std::function<bool(QRgb)> &test)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

TEST(ImageFiltersTest, BlurKeepsTheInteriorAndLetsAlphaFallAtTheBorder)
{
    const QImage image = filled(QSize(40, 30), QColor(200, 100, 50));
    const QImage blurred = imageFilters::gaussianBlur(image, 2.0);
    ASSERT_EQ(blurred.size(), image.size());
    EXPECT_EQ(blurred.pixel(20, 15), image.pixel(20, 15)); // farther than 3 sigma from every edge
    const QRgb edge = blurred.pixel(0, 15);
    const QRgb corner = blurred.pixel(0, 0);
    EXPECT_LT(qAlpha(corner), qAlpha(edge));
    EXPECT_LT(qAlpha(edge), 255);
    EXPECT_GT(qAlpha(corner), 64); // roughly (0.6)² of the full alpha
    // Premultiplied colour falls with alpha: the straight colour stays the same.
    EXPECT_NEAR(qRed(corner) * 255.0 / qAlpha(corner), 200, 3);
}

TEST(ImageFiltersTest, BlurSpreadsAPixelSymmetricallyKeepingItsWeight)
{
    QImage image = filled(QSize(21, 21), Qt::transparent);
    image.setPixel(10, 10, qRgba(255, 255, 255, 255));
    const QImage blurred = imageFilters::gaussianBlur(image, 1.5);
    EXPECT_EQ(blurred.pixel(8, 10), blurred.pixel(12, 10));
    EXPECT_EQ(blurred.pixel(10, 7), blurred.pixel(7, 10));
    EXPECT_GT(qAlpha(blurred.pixel(10, 10)), qAlpha(blurred.pixel(11, 10)));
    int total = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
            total += qAlpha(blurred.pixel(x, y));
    EXPECT_NEAR(total, 255, 20); // rounding of each pixel only
    for (const double none : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(imageFilters::gaussianBlur(image, none), image);
}

TEST(ImageFiltersTest, ABlurredPixelFollowsTheGaussianAsFarAsItsTailIsVisible)
{
    // One opaque pixel at sigma 1.5 spreads as 255 · g(dx) · g(dy), with g the normal density.
    // Four pixels out along an axis that is 255 · 0.266 · 0.0076 = 0.52, which still rounds to
    // one: a kernel cut short at 2 or 2.5 sigma would leave nothing there.
    constexpr double sigma = 1.5;
    QImage image = filled(QSize(21, 21), Qt::transparent);
    image.setPixel(10, 10, qRgba(255, 255, 255, 255));
    const QImage blurred = imageFilters::gaussianBlur(image, sigma);
    const auto g = [&](int d) {
        return std::exp(-d * d / (2 * sigma * sigma)) / (std::sqrt(2 * M_PI) * sigma);
    };
    for (int dy = -5; dy <= 5; ++dy) {
        for (int dx = -5; dx <= 5; ++dx) {
            SCOPED_TRACE(testing::Message() << "dx " << dx << ", dy " << dy);
            EXPECT_NEAR(qAlpha(blurred.pixel(10 + dx, 10 + dy)), 255 * g(dx) * g(dy), 0.6);
        }
    }
    for (const QPoint &at : {QPoint(14, 10), QPoint(6, 10), QPoint(10, 14), QPoint(10, 6)})
        EXPECT_EQ(qAlpha(blurred.pixel(at)), 1) << at.x() << "," << at.y();
}

TEST(ImageFiltersTest, MinimumGrowsADarkPixelIntoADiscOverWhite)
{
    // A black dot on a transparent image: the transparency becomes white.
    QImage image = filled(QSize(15, 15), Qt::transparent);
    image.setPixel(7, 7, qRgba(0, 0, 0, 255));
    for (const auto &[radius, discPixels] : {std::pair{1, 5}, {2, 13}, {3, 29}, {5, 81}}) {
        SCOPED_TRACE(radius);
        const QImage grown = imageFilters::morphologyMinimum(image, radius);
        EXPECT_EQ(countWhere(grown, [](QRgb p) { return qRed(p) == 0; }), discPixels);
        EXPECT_EQ(countWhere(grown, [](QRgb p) { return p == qRgba(255, 255, 255, 255); }), 225 - discPixels);
        EXPECT_EQ(qRed(grown.pixel(7 + radius, 7)), 0);
        EXPECT_EQ(qRed(grown.pixel(7 + radius - 1, 8)), 0);
        EXPECT_EQ(qRed(grown.pixel(7 + radius, 8)), 255); // r² + 1 is beyond the disc
    }
    EXPECT_EQ(imageFilters::morphologyMinimum(image, 0), image);
}

TEST(ImageFiltersTest, MaximumShrinksDarkAreasAndWhitensTheBorderFromBeyondTheEdge)
{
    const QImage black = filled(QSize(20, 12), Qt::black);
    const QImage thinned = imageFilters::morphologyMaximum(black, 2);
    // Only pixels farther than the radius from every edge stay black.
    EXPECT_EQ(countWhere(thinned, [](QRgb p) { return qRed(p) == 0; }), (20 - 4) * (12 - 4));
    EXPECT_EQ(qRed(thinned.pixel(2, 2)), 0);
    EXPECT_EQ(qRed(thinned.pixel(1, 6)), 255);
    // Channels are filtered one by one.
    QImage mixed = filled(QSize(9, 9), QColor(0, 0, 0));
    mixed.setPixel(4, 4, qRgb(255, 0, 0));
    mixed.setPixel(5, 4, qRgb(0, 0, 255));
    const QImage maxed = imageFilters::morphologyMaximum(mixed, 1);
    EXPECT_EQ(maxed.pixel(4, 4), qRgb(255, 0, 255));
}

} // namespace
} // namespace nookly
