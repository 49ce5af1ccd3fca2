/*
 * Checks how makeBarImage lays out and paints icon candidates in a status-bar image, with optional
 * group brackets drawn in the label colour, and how its inputs are guarded. Each test builds fresh
 * red bitmap icons and PreviewSettings through the helpers below. It then compares the returned
 * layout, given in points, against exact numbers, and samples pixels of the painted image, whose
 * size is in device pixels. The last tests cover how shownBarCandidates clamps maxBarItems and
 * which inputs change barSignature.
 */
#include "library/StatusBarImage.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace nookly {
namespace {

// Blue label colour for the brackets, kept apart from the red icons so that a sampled pixel shows
// which of the two was painted there.
const QColor kLabel(0, 0, 255);
const QColor kIconColor(255, 0, 0);

// An opaque red bitmap icon of `width` x `height` pixels.
IconCandidate icon(int width, int height)
{
    // Premultiplied ARGB filled with an opaque colour, so every pixel is full red at alpha 255.
    QImage bitmap(width, height, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(kIconColor);
    IconCandidate candidate;
    // A fresh random id on each call, so two icons of the same size still differ; the signature
    // test relies on this to tell a, b apart from b, a.
    candidate.id = QUuid::createUuid();
    candidate.image = Image::fromBitmap(bitmap);
    candidate.naturalPixelSize = QSizeF(width, height);
    return candidate;
}

// Only the three fields the layout tests vary are set, and the rest keep PreviewSettings'
// defaults.
PreviewSettings settings(double pointSize, bool brackets, bool isTemplate = true)
{
    PreviewSettings result;
    result.pointSize = pointSize;
    result.showGroupBracket = brackets;
    result.isTemplate = isTemplate;
    return result;
}

// Edges are antialiased, so a fully covered pixel may come out a step short of opaque.
bool isColor(const QImage &image, int x, int y, const QColor &colour)
{
    const QColor found = image.pixelColor(x, y);
    // Each channel, alpha included, may differ by at most 2 from the expected value.
    const auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
    return near(found.red(), colour.red()) && near(found.green(), colour.green()) &&
           near(found.blue(), colour.blue()) && near(found.alpha(), colour.alpha());
}

int alphaAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y).alpha();
}

TEST(StatusBarImage, LaysOutTwoSquareIconsBetweenBrackets)
{
    // At 22 points with brackets, each icon is 22 × 22 and the two stand 2 apart, so W = 6.94 + 22
    // + 2 + 22 + 6.94 = 59.88. The second icon starts at 6.94 + 22 + 2 = 30.94, and the closing
    // bracket at 59.88 − 6.16 = 53.72.
    const StatusBarImage bar = makeBarImage({icon(32, 32), icon(32, 32)}, settings(22, true), 1, kLabel);
    const StatusBarLayout &layout = bar.layout;
    // 1.98 is 0.09 of the 22-point size.
    EXPECT_DOUBLE_EQ(layout.strokeWidth, 1.98);
    EXPECT_DOUBLE_EQ(layout.bracketWidth, 6.94);
    EXPECT_DOUBLE_EQ(layout.contentWidth, 59.88);
    EXPECT_DOUBLE_EQ(layout.imageWidth, 59.88);
    ASSERT_EQ(layout.icons.size(), 2);
    EXPECT_EQ(layout.icons[0], QRectF(6.94, 0, 22, 22));
    EXPECT_EQ(layout.icons[1], QRectF(30.94, 0, 22, 22));
    ASSERT_TRUE(layout.openingBracket && layout.closingBracket);
    // Each bracket rectangle is 0.28 × 22 = 6.16 wide, narrower than the 6.94 that bracketWidth
    // reserves for it.
    EXPECT_EQ(*layout.openingBracket, QRectF(0, 0, 6.16, 22));
    EXPECT_EQ(*layout.closingBracket, QRectF(53.72, 0, 6.16, 22));
    EXPECT_TRUE(bar.isTemplate);

    const QImage &image = bar.image;
    // The 59.88-point width is rounded up to 60 whole pixels at ratio 1.
    EXPECT_EQ(image.size(), QSize(60, 22));
    // "[": the upright bar down the left edge, ticks 0.28 p long at top and bottom only.
    EXPECT_TRUE(isColor(image, 0, 11, kLabel));
    EXPECT_TRUE(isColor(image, 5, 0, kLabel));
    EXPECT_TRUE(isColor(image, 5, 21, kLabel));
    // Mid-height at x = 5 lies inside the bracket's rectangle but between its ticks, so it must
    // stay fully transparent.
    EXPECT_EQ(alphaAt(image, 5, 11), 0);
    // "]": its bar ends at W, its ticks reach back to W - 0.28 p.
    EXPECT_TRUE(isColor(image, 58, 11, kLabel));
    EXPECT_TRUE(isColor(image, 54, 0, kLabel));
    EXPECT_EQ(alphaAt(image, 54, 11), 0);
    // The icons and the 2-point gap between them.
    EXPECT_TRUE(isColor(image, 10, 11, kIconColor));
    EXPECT_TRUE(isColor(image, 27, 11, kIconColor));
    // x = 29 and 30 fall in the gap between the icons, which runs from 28.94 to 30.94.
    EXPECT_EQ(alphaAt(image, 29, 11), 0);
    EXPECT_EQ(alphaAt(image, 30, 11), 0);
    EXPECT_TRUE(isColor(image, 31, 11, kIconColor));
}

TEST(StatusBarImage, DrawsAtTheDevicePixelRatio)
{
    const StatusBarImage bar = makeBarImage({icon(32, 32), icon(32, 32)}, settings(22, true), 2, kLabel);
    // The pixel size doubles to 120 × 44, while the layout stays in points, so contentWidth is
    // unchanged.
    EXPECT_EQ(bar.image.size(), QSize(120, 44));
    EXPECT_DOUBLE_EQ(bar.image.devicePixelRatio(), 2);
    EXPECT_DOUBLE_EQ(bar.layout.contentWidth, 59.88);
    // Device pixel (20, 22) is point (10, 11), inside the first icon.
    EXPECT_TRUE(isColor(bar.image, 20, 22, kIconColor));
}

TEST(StatusBarImage, RaisesTheStrokeToOnePoint)
{
    const StatusBarImage bar = makeBarImage({icon(8, 8)}, settings(10, true), 1, kLabel);
    EXPECT_DOUBLE_EQ(bar.layout.strokeWidth, 1);
    // 3.8 is 0.28 × 10 = 2.8 plus one point.
    EXPECT_DOUBLE_EQ(bar.layout.bracketWidth, 3.8);
}

TEST(StatusBarImage, CentresAWideIconVertically)
{
    const StatusBarImage bar = makeBarImage({icon(64, 16)}, settings(22, false, false), 1, kLabel);
    // The icon is drawn 38.5 wide, a scale of 38.5 / 64. Its height is then 16 × 38.5 / 64 =
    // 9.625, and it is centred at (22 − 9.625) / 2 = 6.1875.
    EXPECT_EQ(bar.layout.icons.value(0), QRectF(0, 6.1875, 38.5, 9.625));
    EXPECT_FALSE(bar.layout.openingBracket);
    EXPECT_FALSE(bar.isTemplate);
    EXPECT_TRUE(isColor(bar.image, 20, 11, kIconColor));
    // Rows 2 and 19 lie above and below the band from 6.19 to 15.81 that the icon covers.
    EXPECT_EQ(alphaAt(bar.image, 20, 2), 0);
    EXPECT_EQ(alphaAt(bar.image, 20, 19), 0);
}

TEST(StatusBarImage, KeepsNarrowContentToTheLeftOfAnImageAsWideAsHigh)
{
    // Without brackets: W = 4.4, the image is 22 wide and the icon stands at its left edge.
    const StatusBarImage plain = makeBarImage({icon(10, 50)}, settings(22, false), 1, kLabel);
    // A 10 × 50 icon scaled to the 22-point height is 22 × 10 / 50 = 4.4 wide.
    EXPECT_DOUBLE_EQ(plain.layout.contentWidth, 4.4);
    EXPECT_DOUBLE_EQ(plain.layout.imageWidth, 22);
    EXPECT_EQ(plain.image.size(), QSize(22, 22));
    EXPECT_EQ(plain.layout.icons.value(0), QRectF(0, 0, 4.4, 22));
    EXPECT_TRUE(isColor(plain.image, 2, 11, kIconColor));
    EXPECT_EQ(alphaAt(plain.image, 10, 11), 0);

    // With brackets the right one stands at W - s = 16.3, not at the image's right edge.
    const StatusBarImage framed = makeBarImage({icon(10, 50)}, settings(22, true), 1, kLabel);
    // 6.94 + 4.4 + 6.94 = 18.28.
    EXPECT_DOUBLE_EQ(framed.layout.contentWidth, 18.28);
    EXPECT_EQ(framed.image.size(), QSize(22, 22));
    EXPECT_TRUE(isColor(framed.image, 17, 11, kLabel));
    // x = 20 lies past W = 18.28 but inside the 22-pixel image, so it stays transparent.
    EXPECT_EQ(alphaAt(framed.image, 20, 11), 0);
}

TEST(StatusBarImage, GuardsStoredPointSizesThatCannotBeDrawn)
{
    // Zero, negative, NaN, infinite and huge stored sizes must each still yield a non-null image
    // with a positive point size and at most 128 pixels of height.
    for (const double stored : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), 1e12}) {
        const StatusBarImage bar = makeBarImage({icon(16, 16)}, settings(stored, true), 1, kLabel);
        EXPECT_FALSE(bar.image.isNull()) << stored;
        EXPECT_GT(bar.layout.pointSize, 0) << stored;
        EXPECT_LE(bar.image.height(), 128) << stored;
    }
    // An unusable size falls back to 22, while a usable fractional size passes through unchanged.
    EXPECT_DOUBLE_EQ(drawnBarPointSize(-1), 22);
    EXPECT_DOUBLE_EQ(drawnBarPointSize(21.6), 21.6);
}

TEST(StatusBarImage, ShowsTheFirstMaxBarItemsCheckedIcons)
{
    QList<IconCandidate> checked;
    for (int i = 0; i < 10; ++i)
        checked.append(icon(16, 16));
    struct Case {
        std::int64_t maxBarItems;
        qsizetype shown;
    };
    // The expected counts show the limit clamped to between 0 and the 10 checked icons, whatever
    // the 64-bit value.
    const Case cases[] = {
        {8, 8},
        {10, 10},
        {11, 10},
        {0, 0},
        {-3, 0},
        {std::numeric_limits<std::int64_t>::min(), 0},
        {std::numeric_limits<std::int64_t>::max(), 10},
        // Would be 1 if narrowed to 32 bits.
        {(std::int64_t(1) << 32) + 1, 10},
    };
    for (const Case &c : cases) {
        const QList<IconCandidate> shown = shownBarCandidates(checked, c.maxBarItems);
        ASSERT_EQ(shown.size(), c.shown) << c.maxBarItems;
        // The shown list must equal the leading candidates in their order, not merely have the
        // right size.
        EXPECT_EQ(shown, checked.first(c.shown)) << c.maxBarItems;
    }
}

TEST(StatusBarImage, SignatureChangesWithTheShownIdsAndTheDrawingSettings)
{
    const IconCandidate a = icon(16, 16);
    const IconCandidate b = icon(16, 16);
    const PreviewSettings base;
    // Default settings; the same inputs must give the same signature.
    const QString signature = barSignature({a, b}, base);
    EXPECT_EQ(signature, barSignature({a, b}, base));
    // The signature begins with the first shown id in upper case without braces, followed by a
    // comma.
    EXPECT_TRUE(signature.startsWith(a.id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char(',')));

    PreviewSettings fewer = base;
    fewer.maxBarItems = 1;
    // maxBarItems is left out of the signature, because it only limits the list before
    // barSignature sees it.
    EXPECT_EQ(barSignature({a, b}, fewer), signature) << "the count only acts through the shown list";

    PreviewSettings size = base;
    size.pointSize = 22.5;
    PreviewSettings colour = base;
    colour.isTemplate = false;
    PreviewSettings bare = base;
    bare.showGroupBracket = false;
    // Reordering the icons, dropping one, or changing the point size, template mode or brackets
    // must each change the signature.
    for (const QString &other :
         {barSignature({b, a}, base), barSignature({a}, base), barSignature({a, b}, size),
          barSignature({a, b}, colour), barSignature({a, b}, bare)})
        EXPECT_NE(other, signature) << other.toStdString();
}

} // namespace
} // namespace nookly
