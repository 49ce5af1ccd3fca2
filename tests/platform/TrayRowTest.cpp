#include "platform/TrayRow.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <gtest/gtest.h>

namespace nookly {
namespace {

using Kind = TrayRow::Piece::Kind;

// A 30 x 10 point strip: an opening mark in blue over [0, 3.4), an icon in red over
// [3.4, 23.4), a closing mark in blue over [23.4, 26.8); the rest is empty.
TrayRow strip(double dpr)
{
    const int height = static_cast<int>(10 * dpr);
    QImage image(static_cast<int>(30 * dpr), height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const auto paint = [&](double from, double to, const QColor &colour) {
        for (int x = qRound(from * dpr); x < qRound(to * dpr); ++x)
            for (int y = 0; y < height; ++y)
                image.setPixelColor(x, y, colour);
    };
    paint(0, 3.4, Qt::blue);
    paint(3.4, 23.4, Qt::red);
    paint(23.4, 26.8, Qt::blue);
    image.setDevicePixelRatio(dpr);
    return {
        image, false, {{Kind::openingMark, 0, 3.4}, {Kind::icon, 3.4, 20}, {Kind::closingMark, 23.4, 3.4}}};
}

// The columns of `image` that hold any opaque pixel, as [first, last].
std::pair<int, int> opaqueColumns(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).alpha() == 255) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

TEST(TrayRow, CutsEachPieceAsWideAsItIsAndAsHighAsTheBar)
{
    for (const int dpr : {1, 2}) {
        const TrayRow row = strip(dpr);
        const QImage opening = row.itemImage(0, Qt::black);
        const QImage icon = row.itemImage(1, Qt::black);
        const QImage closing = row.itemImage(2, Qt::black);

        // Each picture is its own cut, neither padded to a square nor rescaled: a wide icon keeps
        // its width, so the panel shows it at its true size.
        const auto cutWidth = [&](qsizetype i) {
            return row.pixelColumns(i).second - row.pixelColumns(i).first;
        };
        EXPECT_EQ(opening.size(), QSize(cutWidth(0), 10 * dpr)) << dpr;
        EXPECT_EQ(icon.size(), QSize(20 * dpr, 10 * dpr)) << dpr;
        EXPECT_EQ(closing.size(), QSize(cutWidth(2), 10 * dpr)) << dpr;
        EXPECT_NEAR(closing.width(), 3.4 * dpr, 1) << dpr;
        EXPECT_DOUBLE_EQ(icon.devicePixelRatio(), dpr);
        EXPECT_DOUBLE_EQ(row.itemWidth(1), 20);
        // At 2x a cut is a whole number of points.
        EXPECT_NEAR(row.itemWidth(0), 3.4, dpr == 1 ? 0.5 : 0.61);

        EXPECT_EQ(opaqueColumns(icon), std::make_pair(0, 20 * dpr - 1)) << "nothing of the neighbours";
        EXPECT_EQ(icon.pixelColor(0, 0), QColor(Qt::red));
        // (At 2x the mark that touches the icon without a gap lends it its first column.)
        if (dpr == 1) {
            EXPECT_EQ(icon.pixelColor(20 * dpr - 1, 10 * dpr - 1), QColor(Qt::red));
        }
    }
}

TEST(TrayRow, TintsTemplatesAndTheMarksOfARowInOwnColors)
{
    const QColor panel(230, 240, 250);
    TrayRow row = strip(1);
    EXPECT_EQ(row.itemImage(1, panel).pixelColor(5, 5), QColor(Qt::red)) << "own colours kept";
    EXPECT_EQ(row.itemImage(0, panel).pixelColor(1, 5), panel) << "a mark follows the panel";
    EXPECT_EQ(row.itemImage(2, panel).pixelColor(1, 5), panel);

    row.isTemplate = true;
    EXPECT_EQ(row.itemImage(1, QColor(10, 20, 30)).pixelColor(5, 5), QColor(10, 20, 30));
}

TEST(TrayRow, GivesEachColumnToOnePieceWithItsAntialiasedEdges)
{
    // A bar 22 points high: "[" up to 6.16, icons over [6.94, 28.94) and [30.94, 52.94), "]"
    // from 53.72 to 59.88. Partly covered columns go with their own piece; every gap is split
    // in its middle, so that items side by side show it whole.
    using Columns = std::pair<int, int>;
    struct Case {
        int dpr;
        Columns expected[4];
        double firstIconWidth; // points; a partly covered column widens the cut
    };
    const Case cases[] = {
        {1, {{0, 7}, {7, 30}, {30, 53}, {53, 60}}, 23},
        // At twice the pixels every cut is a whole number of points, so that a window sized in
        // points shows it pixel for pixel.
        {2, {{0, 14}, {14, 60}, {60, 108}, {108, 120}}, 23},
    };
    for (const Case &c : cases) {
        QImage image(60 * c.dpr, 22 * c.dpr, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(c.dpr);
        const TrayRow row{image,
                          false,
                          {{Kind::openingMark, 0, 6.16},
                           {Kind::icon, 6.94, 22},
                           {Kind::icon, 30.94, 22},
                           {Kind::closingMark, 53.72, 6.16}}};
        for (qsizetype i = 0; i < 4; ++i)
            EXPECT_EQ(row.pixelColumns(i), c.expected[i]) << "dpr " << c.dpr << ", piece " << i;
        EXPECT_DOUBLE_EQ(row.itemWidth(1), c.firstIconWidth);
    }
}

TEST(TrayRow, InSquareSlotsAMarkTakesNothingOfTheIconLessThanAPixelAway)
{
    // "[" at 22 points, its tips ending at 6.16, and the first icon from 6.94, both antialiased:
    // column 6 holds a little of each. In a slot of its own the mark shows only itself, the
    // bar's two columns in the icon's rows; the icon's edge does not stand beside the mark.
    QImage image(60, 22, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0, 0, 1.98, 22), Qt::blue);
        painter.fillRect(QRectF(0, 0, 6.16, 1.98), Qt::blue);
        painter.fillRect(QRectF(0, 20.02, 6.16, 1.98), Qt::blue);
        painter.fillRect(QRectF(6.94, 6, 22, 10), Qt::red);
    }
    for (const bool isTemplate : {false, true}) {
        TrayRow row{image, isTemplate, {{Kind::openingMark, 0, 6.16}, {Kind::icon, 6.94, 22}}};
        row.slotPixels = 22;
        row.fillSlots = true;
        const QImage mark = row.itemImage(0, Qt::white);
        ASSERT_FALSE(mark.isNull());
        int inked = 0;
        for (int x = 0; x < mark.width(); ++x)
            inked += qAlpha(mark.pixel(x, 10)) > 0 ? 1 : 0;
        EXPECT_EQ(inked, 2) << "template " << isTemplate;
    }
}

TEST(TrayRow, GivesNothingForPiecesItDoesNotHave)
{
    const TrayRow row = strip(1);
    EXPECT_TRUE(row.itemImage(-1, Qt::black).isNull());
    EXPECT_TRUE(row.itemImage(3, Qt::black).isNull());
    EXPECT_TRUE(TrayRow{}.itemImage(0, Qt::black).isNull());
    EXPECT_EQ(row.pixelColumns(3), std::make_pair(0, 0));
}

TEST(TrayRow, SpansAPieceWiderThanASquareSlotOverSeveralItemsAtItsTrueWidth)
{
    // At 1x the icon covers columns [3, 23): 20 pixels. Slots of 8 pixels: three items, the
    // icon centred across their 24 pixels; the marks stay one item each, as wide as they are.
    TrayRow row = strip(1);
    const TrayRow unsquared = row;
    row.slotPixels = 8;
    ASSERT_EQ(row.itemCount(), 5);
    const QList<qsizetype> pieces{0, 1, 1, 1, 2};
    for (qsizetype i = 0; i < row.itemCount(); ++i)
        EXPECT_EQ(row.pieceOf(i), pieces[i]) << i;
    EXPECT_EQ(row.itemWidth(0), unsquared.itemWidth(0));
    EXPECT_EQ(row.itemWidth(4), unsquared.itemWidth(2));
    int shown = 0;
    for (qsizetype i = 1; i <= 3; ++i) {
        const QImage part = row.itemImage(i, Qt::black);
        EXPECT_EQ(part.size(), QSize(8, 10)) << i;
        const auto [first, last] = opaqueColumns(part);
        shown += last - first + 1;
        EXPECT_EQ(part.pixelColor(first, 5), QColor(Qt::red)) << i;
    }
    EXPECT_EQ(shown, 20) << "every column of the icon shows once";
    // The spare pixels lie outside the icon, so the seams fall where the panel spaces its items.
    EXPECT_EQ(opaqueColumns(row.itemImage(1, Qt::black)), std::make_pair(2, 7));
    EXPECT_EQ(opaqueColumns(row.itemImage(2, Qt::black)), std::make_pair(0, 7));
    EXPECT_EQ(opaqueColumns(row.itemImage(3, Qt::black)), std::make_pair(0, 5));

    // A slot as wide as the piece: one item, as without slots.
    row.slotPixels = 20;
    EXPECT_EQ(row.itemCount(), 3);
    // A piece as wide as a slot but at a fractional place covers one column more, in part:
    // still one item, one slot wide.
    row.pieces[1] = {Kind::icon, 3.5, 19};
    row.slotPixels = 19;
    ASSERT_EQ(row.itemCount(), 3);
    EXPECT_EQ(row.itemImage(1, Qt::black).width(), 19);
}

TEST(TrayRow, DrawsPiecesAtTheSizeOfSquareSlotsLargerThanTheBarFlushAgainstTheSeam)
{
    // A 10-point bar in 16-pixel slots: the 20-pixel icon takes two of them, each picture a
    // whole slot wide, the icon's halves meeting at the slots' common edge, so the only seam is
    // the panel's spacing between items. The bar's height is kept: the panel centres it.
    TrayRow row = strip(1);
    row.slotPixels = 16;
    ASSERT_EQ(row.itemCount(), 4);
    const QImage left = row.itemImage(1, Qt::black);
    const QImage right = row.itemImage(2, Qt::black);
    EXPECT_EQ(left.size(), QSize(16, 10));
    EXPECT_EQ(right.size(), QSize(16, 10));
    EXPECT_EQ(opaqueColumns(left), std::make_pair(6, 15));
    EXPECT_EQ(opaqueColumns(right), std::make_pair(0, 9));
}

TEST(TrayRow, PadsPicturesToWholePointsAtAWholePixelRatio)
{
    // 59.5 points at 2x: 119 pixel columns. The closing mark over [53.5, 59.5) takes its half
    // of the gap, from 38 points, and reaches to the next whole point, 60: the column past the
    // image is transparent, as is the row that makes an odd height whole.
    QImage image(119, 45, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    image.setDevicePixelRatio(2);
    const TrayRow row{image, false, {{Kind::icon, 0, 22}, {Kind::closingMark, 53.5, 6}}};
    const QImage closing = row.itemImage(1, Qt::black);
    EXPECT_EQ(closing.size(), QSize(44, 46));
    EXPECT_EQ(closing.pixelColor(43, 5).alpha(), 0);
    EXPECT_EQ(closing.pixelColor(42, 5).alpha(), 255);
    EXPECT_EQ(closing.pixelColor(5, 45).alpha(), 0);
    EXPECT_DOUBLE_EQ(row.itemWidth(1), 22);
}

TEST(TrayRow, OutlinesTintedPicturesForAPanelOfUnknownColor)
{
    TrayRow row = strip(1);
    row.isTemplate = true;
    // A picture with room around its shape: the middle of the icon's piece, in two slots.
    row.slotPixels = 12;
    const QImage plain = row.itemImage(1, Qt::black);
    const QImage outlined = row.itemImage(1, Qt::black, QColor(Qt::white));
    const auto [first, last] = opaqueColumns(plain);
    ASSERT_GT(first, 0);
    EXPECT_EQ(outlined.pixelColor(first, 5), QColor(Qt::black));
    EXPECT_EQ(outlined.pixelColor(first - 1, 5), QColor(Qt::white));
    EXPECT_EQ(outlined.pixelColor(0, 5).alpha(), 0) << "only one pixel wide";
}

// The rows in the pixels of each picture: [first, last] of those holding an opaque pixel.
std::pair<int, int> opaqueRows(const QImage &image)
{
    return opaqueColumns(image.transformed(QTransform(0, 1, 1, 0, 0, 0)));
}

TEST(TrayRow, FillsEachSlotWithTheCutAtItsTruePixelSize)
{
    // A host that scales every picture to its 16-pixel slots (the bar is 10 high): each
    // picture is 16 x 16 with the cut unscaled inside, the icon in the middle, the marks
    // against the icons and a wide icon's parts flush against the seam between them.
    TrayRow row = strip(1);
    row.slotPixels = 16;
    row.fillSlots = true;
    ASSERT_EQ(row.itemCount(), 4);
    EXPECT_EQ((QList<qsizetype>{row.pieceOf(0), row.pieceOf(1), row.pieceOf(2), row.pieceOf(3)}),
              (QList<qsizetype>{0, 1, 1, 2}));
    for (qsizetype i = 0; i < row.itemCount(); ++i) {
        const QImage picture = row.itemImage(i, Qt::black);
        EXPECT_EQ(picture.size(), QSize(16, 16)) << i;
        EXPECT_EQ(opaqueRows(picture), std::make_pair(3, 12)) << "the bar's 10 rows, centred: " << i;
    }
    const auto [markFirst, markLast] = opaqueColumns(row.itemImage(0, Qt::black));
    EXPECT_EQ(markLast, 15) << "the opening mark stands against the first icon";
    EXPECT_EQ(markLast - markFirst + 1, row.pixelColumns(0).second - row.pixelColumns(0).first);
    EXPECT_EQ(opaqueColumns(row.itemImage(1, Qt::black)), std::make_pair(6, 15));
    EXPECT_EQ(opaqueColumns(row.itemImage(2, Qt::black)), std::make_pair(0, 9));
    EXPECT_EQ(opaqueColumns(row.itemImage(3, Qt::black)).first, 0) << "the closing mark follows the icon";

    // Slots wider than the icon: one picture, the icon's 20 columns in its middle.
    row.slotPixels = 24;
    ASSERT_EQ(row.itemCount(), 3);
    const QImage icon = row.itemImage(1, Qt::black);
    EXPECT_EQ(icon.size(), QSize(24, 24));
    EXPECT_EQ(opaqueColumns(icon), std::make_pair(2, 21));
    EXPECT_EQ(icon.pixelColor(2, 12), QColor(Qt::red));

    // A bar higher than the slots: as high as the bar, never scaled down here.
    row.slotPixels = 8;
    EXPECT_EQ(row.itemImage(0, Qt::black).size(), QSize(8, 10));
}

} // namespace
} // namespace nookly
