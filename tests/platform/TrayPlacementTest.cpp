#include "platform/TrayPlacement.h"

#include <gtest/gtest.h>

namespace nookly {
namespace {

using trayPlacement::OrderCheck;
using trayPlacement::squareSlot;

QList<QRect> row(const QList<QSize> &sizes)
{
    QList<QRect> geometry;
    int x = 0;
    for (const QSize &size : sizes) {
        geometry << QRect(QPoint(x, 0), size);
        x += size.width() + 2;
    }
    return geometry;
}

// Items asked for the widths of a bracketed row of a wide, a tall and a square icon, as the
// panels docked them.
TEST(TrayPlacement, TellsPanelsThatSquareTheirSlotsFromOnesThatFollowTheRequest)
{
    const QList<int> at22{7, 39, 6, 23, 7};
    // trayer: the requested widths at the panel's height.
    EXPECT_EQ(squareSlot(row({{7, 30}, {39, 30}, {6, 30}, {23, 30}, {7, 30}}), at22), std::nullopt);
    // tint2, lxpanel: every slot 30 square, the wide picture narrowed.
    EXPECT_EQ(squareSlot(row({{30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}}), at22), 30);
    // lxpanel that took one window at our size and kept it, the others squared.
    EXPECT_EQ(squareSlot(row({{7, 22}, {32, 32}, {32, 32}, {32, 32}, {32, 32}}), at22), 32);
    // polybar, tray-maxsize 22: the square icon asked for its own size, which is the slot's.
    EXPECT_EQ(squareSlot(row({{22, 22}, {22, 22}, {22, 22}, {22, 22}, {22, 22}}), at22), 22);
    // Square slots wider than every picture: the pictures are drawn at the slot's size.
    EXPECT_EQ(squareSlot(row({{40, 40}, {40, 40}, {40, 40}, {40, 40}, {40, 40}}), at22), 40);
    EXPECT_EQ(squareSlot({}, {}), std::nullopt);
}

TEST(TrayPlacement, NeverTakesTrayerForSquareSlots)
{
    // 28 points on trayer 32 pixels high: slots 30 high, icons 29 wide, almost square.
    const QList<int> at28{8, 29, 29, 29, 29, 9};
    EXPECT_EQ(squareSlot(row({{8, 30}, {29, 30}, {29, 30}, {29, 30}, {29, 30}, {9, 30}}), at28),
              std::nullopt);
    // trayer 24 pixels high: a window docked at Qt's default 22 before our size reached it
    // stands square beside the others at their widths.
    EXPECT_EQ(squareSlot(row({{7, 22}, {22, 22}, {6, 22}, {22, 22}, {7, 22}}), {7, 39, 6, 23, 7}),
              std::nullopt);
    // Every window still at Qt's default, our widths not yet applied: only the narrowed ones
    // count, and they are the minority.
    EXPECT_EQ(squareSlot(row({{7, 30}, {22, 30}, {22, 30}, {23, 30}, {7, 30}}), {7, 39, 6, 23, 7}),
              std::nullopt);
}

// A panel that puts each item that arrives before the others (polybar), read while it lays the
// row out: five windows docked in row order, as they stand at each reading.
TEST(TrayPlacement, SettlesTheOrderOnlyFromTheRowAsThePanelLaidItOut)
{
    const auto at = [](const QList<int> &lefts) {
        QList<QRect> geometry;
        for (int left : lefts)
            geometry << QRect(left, 5, 22, 22);
        return geometry;
    };
    const QList<QRect> backwards = at({116, 87, 58, 29, 0});
    const QList<QRect> forwards = at({0, 29, 58, 87, 116});
    using Arrival = OrderCheck::Arrival;
    using Step = OrderCheck::Step;

    OrderCheck check;
    check.newRow();
    EXPECT_EQ(check.showAs(), Arrival::last);
    // Docked but not yet moved apart: nothing is learnt, and the next reading still counts.
    EXPECT_EQ(check.read(at({0, 0, 0, 0, 0})), Step::wait);
    EXPECT_EQ(check.read(at({29, 0, 0, 0, 0})), Step::wait);
    EXPECT_EQ(check.read(backwards), Step::placeAgain);
    EXPECT_EQ(check.showAs(), Arrival::first);
    EXPECT_EQ(check.read(forwards), Step::inOrder);
    // A later change that shows the row backwards is followed too, not kept from before.
    EXPECT_EQ(check.read(backwards), Step::placeAgain);
    EXPECT_EQ(check.showAs(), Arrival::last);
    // A panel that orders items its own way is given up on, the row shown as it stands.
    EXPECT_EQ(check.read(backwards), Step::inOrder);
    // The next row starts from what was learnt last, and may be placed again.
    check.newRow();
    EXPECT_EQ(check.showAs(), Arrival::last);
    EXPECT_EQ(check.read(backwards), Step::placeAgain);
    EXPECT_EQ(check.read({QRect(0, 0, 22, 22)}), Step::inOrder);
}

} // namespace
} // namespace nookly
