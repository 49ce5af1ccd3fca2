/*
 * Renders the menu-bar previews and the zoomed preview into images and checks their geometry and
 * pixels. MenuBarMock places one icon on a strip coloured by scheme, MenuBarCompareMock lines
 * several icons up with optional labels, and ZoomedPreview centres an enlarged icon over a
 * checkerboard. Every candidate is a solid bitmap from bitmapCandidate, so any pixel inside an
 * icon has a known colour.
 */
#include "widgets/MenuBarMock.h"
#include "widgets/MenuBarCompareMock.h"
#include "widgets/MenuBarStrip.h"
#include "widgets/PixelInspection.h"
#include "widgets/ZoomedPreview.h"

#include "platform/Image.h"
#include "tests/views/SolidCandidate.h"
#include "widgets/CheckerboardBackground.h"

#include <QImage>

#include <gtest/gtest.h>

namespace nookly {
namespace {

using test::bitmapCandidate;

// Resizes before grabbing so the layout uses the given size, and converts to RGB32 so pixels
// compare directly with opaque colours.
QImage shot(QWidget &widget, int width, int height)
{
    widget.resize(width, height);
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(MenuBarMockTest, DrawsTheIconAtItsMenuBarSizeCentredOnTheStripOfEitherScheme)
{
    const IconCandidate icon = bitmapCandidate({44, 44}, Qt::red);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (bool isTemplate : {true, false}) {
            PreviewSettings settings;
            settings.isTemplate = isTemplate;
            MenuBarMock mock(icon, settings, scheme);
            const QImage image = shot(mock, 100, 24);
            ASSERT_EQ(image.height(), 24);
            // The 44-pixel bitmap shows at the default 22-point size, centred: (100 − 22) / 2 = 39
            // across and (24 − 22) / 2 = 1 down.
            EXPECT_EQ(mock.iconRect(), QRectF(39, 1, 22, 22));

            const QRgb strip = menuBarStripColor(scheme).rgb();
            // These samples sit just outside the icon's rect on both sides and on the top and
            // bottom rows, so each must be bare strip.
            EXPECT_EQ(image.pixel(0, 0), strip);
            EXPECT_EQ(image.pixel(38, 12), strip);
            EXPECT_EQ(image.pixel(61, 12), strip);
            EXPECT_EQ(image.pixel(50, 0), strip);
            EXPECT_EQ(image.pixel(50, 23), strip);
            const QColor inside(image.pixel(50, 12));
            EXPECT_NE(inside.rgb(), strip);
            // A non-template icon keeps its red; a template is recoloured to contrast with the
            // bar.
            if (!isTemplate)
                EXPECT_EQ(inside.rgb(), QColor(Qt::red).rgb());
            else if (scheme == ColorScheme::light)
                EXPECT_LT(inside.lightnessF(), 0.25) << "a template icon is dark on a light bar";
            else
                EXPECT_GT(inside.lightnessF(), 0.75) << "and light on a dark bar";
        }
    }
    EXPECT_EQ(menuBarStripColor(ColorScheme::light).rgb(), qRgb(237, 237, 237));
    EXPECT_EQ(menuBarStripColor(ColorScheme::dark).rgb(), qRgb(0, 0, 0));
}

TEST(MenuBarMockTest, SizesComeFromTheMenuBarRuleAndTallIconsAreCutOff)
{
    PreviewSettings settings;
    settings.pointSize = 36;
    MenuBarMock tall(bitmapCandidate({10, 10}, Qt::red), settings, ColorScheme::light);
    tall.resize(100, 24);
    // A 36-point icon is taller than the 24-pixel strip, so it is centred at (24 − 36) / 2 = −6
    // and cut off, while the mock keeps its height.
    EXPECT_EQ(tall.iconRect(), QRectF(32, -6, 36, 36));
    EXPECT_EQ(tall.height(), 24);

    settings.pointSize = 20;
    MenuBarMock wide(bitmapCandidate({200, 40}, Qt::red), settings, ColorScheme::light);
    wide.resize(100, 24);
    // A 5:1 bitmap at 20 points comes out 35 by 7: the width is capped at 1.75 × 20 = 35 and the
    // height follows the aspect ratio.
    EXPECT_EQ(wide.iconRect().size(), QSizeF(35, 7));
}

TEST(MenuBarCompareMockTest, PlacesTheIconsTwelveApartAndLabelsOnlyWhenAsked)
{
    const QList<IconCandidate> icons{bitmapCandidate({22, 22}, Qt::red), bitmapCandidate({44, 22}, Qt::green),
                                     bitmapCandidate({22, 22}, Qt::blue)};
    PreviewSettings settings;
    settings.isTemplate = false;
    MenuBarCompareMock mock(icons, settings, ColorScheme::dark, false);
    mock.resize(200, 24);
    const QList<QRectF> rects = mock.iconRects();
    ASSERT_EQ(rects.size(), 3);
    // 22 + 12 + 38.5 (capped at 1.75 × 22) + 12 + 22 = 106.5 wide, centred.
    EXPECT_DOUBLE_EQ(rects[0].left(), (200 - 106.5) / 2);
    EXPECT_DOUBLE_EQ(rects[1].left(), rects[0].right() + 12);
    EXPECT_DOUBLE_EQ(rects[2].left(), rects[1].right() + 12);
    // The 2:1 icon would be 44 wide; capped at 38.5 and keeping its ratio, it is only 19.25 high.
    EXPECT_EQ(rects[1].size(), QSizeF(38.5, 19.25)); // capped wide icons come out lower than the bar

    // The top corners stay bare without labels and carry text with them.
    const auto inkInCorner = [](const QImage &image, int fromX, int toX) {
        int ink = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = fromX; x < toX; ++x)
                ink += image.pixel(x, y) != qRgb(0, 0, 0);
        return ink;
    };
    QImage bare = shot(mock, 400, 24);
    EXPECT_EQ(inkInCorner(bare, 0, 60), 0);
    EXPECT_EQ(inkInCorner(bare, 340, 400), 0);
    mock.setShowsLabels(true);
    QImage labelled = shot(mock, 400, 24);
    EXPECT_GT(inkInCorner(labelled, 0, 60), 0);
    EXPECT_GT(inkInCorner(labelled, 340, 400), 0);
}

TEST(ZoomedPreviewTest, CentresTheEnlargedIconOverTheCheckerboard)
{
    PreviewSettings settings;
    settings.isTemplate = false;
    ZoomedPreview preview(bitmapCandidate({44, 44}, Qt::red), settings, 8);
    const QImage image = shot(preview, 400, 300);
    // At zoom 8 the 22-point icon is 176 square, centred in 400 by 300 at ((400 − 176) / 2, (300 −
    // 176) / 2) = (112, 62).
    EXPECT_EQ(preview.pictureRect(), QRectF(112, 62, 176, 176));
    EXPECT_EQ(image.pixel(200, 150), QColor(Qt::red).rgb());
    // Pixels (3,3) and (15,3) must fall on different checkerboard colours for the view's scheme,
    // so the squares alternate within that span.
    EXPECT_EQ(image.pixel(3, 3), checkerboardSquare(schemeOf(preview.palette())).rgb());
    EXPECT_EQ(image.pixel(15, 3), checkerboardBase(schemeOf(preview.palette())).rgb());

    // Even an infinite zoom must give a picture no wider than kLargestZoomedSide, and the picture
    // must still exist.
    preview.setZoom(std::numeric_limits<double>::infinity());
    EXPECT_LE(preview.pictureRect().width(), kLargestZoomedSide);
    EXPECT_FALSE(preview.picture().isNull());
}

} // namespace
} // namespace nookly
