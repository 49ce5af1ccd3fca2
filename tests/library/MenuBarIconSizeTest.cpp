/*
 * Tests menuBarIconSize: an icon takes the bar height and keeps its aspect ratio, while one more
 * than 1.75 times as wide as high is cut to 1.75 bar heights wide with its height scaled to match.
 * Sizes without a finite positive ratio count as square. The candidate overload must prefer
 * naturalPixelSize over the image size.
 */
#include "library/MenuBarIconSize.h"
#include "library/IconCandidate.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace nookly {
namespace {

// Used for widths that leave the ratio undefined, each expected to fall back to square.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct SizeCase {
    const char *what;
    QSizeF source;
    double barHeight;
    QSizeF expected;
};

TEST(MenuBarIconSize, FollowsTheBarHeightUpToOneAndThreeQuarterWidths)
{
    // 64 by 16 at bar 22 has ratio 4, over 1.75, so width is 1.75 times 22, 38.5, and height 38.5
    // over 4, 9.625; 1000 by 10 at 16 gives 28 by 0.28; 1e300 over 1e-300 overflows and counts as
    // square.
    const SizeCase cases[] = {
        {"square", {32, 32}, 22, {22, 22}},
        {"tall", {10, 50}, 22, {4.4, 22}},
        {"exactly 1.75 wide stays as high as the bar", {35, 20}, 20, {35, 20}},
        {"wide is narrowed to 1.75 h", {64, 16}, 22, {38.5, 9.625}},
        {"very wide", {1000, 10}, 16, {28, 0.28}},
        {"zero width counts as square", {0, 16}, 22, {22, 22}},
        {"negative height counts as square", {16, -4}, 22, {22, 22}},
        {"not a number counts as square", {kNaN, 16}, 18, {18, 18}},
        {"infinite counts as square", {kInf, 16}, 18, {18, 18}},
        {"overflowing aspect counts as square", {1e300, 1e-300}, 18, {18, 18}},
    };
    for (const SizeCase &c : cases) {
        const QSizeF size = menuBarIconSize(c.source, c.barHeight);
        EXPECT_DOUBLE_EQ(size.width(), c.expected.width()) << c.what;
        EXPECT_DOUBLE_EQ(size.height(), c.expected.height()) << c.what;
    }
}

TEST(MenuBarIconSize, TakesTheNaturalPixelSizeBeforeTheImageSize)
{
    IconCandidate candidate;
    // No natural size is set, so the 16 by 16 image decides: square at the bar height.
    candidate.image = Image::fromBitmap(QImage(16, 16, QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(menuBarIconSize(candidate, 22), QSizeF(22, 22));

    // The natural size wins over the 16 by 16 image: 64 by 16 gives 38.5 by 9.625.
    candidate.naturalPixelSize = QSizeF(64, 16);
    EXPECT_EQ(menuBarIconSize(candidate, 22), QSizeF(38.5, 9.625));

    // A natural size that says nothing does not fall back to the image: it counts as square.
    candidate.image = Image::fromBitmap(QImage(40, 10, QImage::Format_ARGB32_Premultiplied));
    candidate.naturalPixelSize = QSizeF(0, 0);
    EXPECT_EQ(menuBarIconSize(candidate, 22), QSizeF(22, 22));

    // Without either (a null image has size 0 x 0) the icon is square too.
    EXPECT_EQ(menuBarIconSize(IconCandidate{}, 22), QSizeF(22, 22));
}

} // namespace
} // namespace nookly
