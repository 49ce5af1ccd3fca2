#include "platform/TrayPlacement.h"

#include <gtest/gtest.h>

namespace nookly {
namespace {

using trayPlacement::squareSlots;

// Five items asked for 7, 39, 6, 23 and 7 pixels, as the panels docked them.
TEST(TrayPlacement, TellsPanelsThatSquareTheirSlotsFromOnesThatFollowTheRequest)
{
    const QList<int> requested{7, 39, 6, 23, 7};
    const auto row = [](const QList<QSize> &sizes) {
        QList<QRect> geometry;
        int x = 0;
        for (const QSize &size : sizes) {
            geometry << QRect(QPoint(x, 0), size);
            x += size.width() + 2;
        }
        return geometry;
    };
    // trayer: the requested widths at the panel's height.
    EXPECT_FALSE(squareSlots(row({{7, 30}, {39, 30}, {6, 30}, {23, 30}, {7, 30}}), requested));
    // tint2, lxpanel: every slot 30 square, the wide picture narrowed.
    EXPECT_TRUE(squareSlots(row({{30, 30}, {30, 30}, {30, 30}, {30, 30}, {30, 30}}), requested));
    // lxpanel that took one window at our size and kept it, the others squared.
    EXPECT_TRUE(squareSlots(row({{7, 22}, {32, 32}, {32, 32}, {32, 32}, {32, 32}}), requested));
    // Square slots as wide as every picture: nothing to cut.
    EXPECT_FALSE(squareSlots(row({{40, 40}, {40, 40}, {40, 40}, {40, 40}, {40, 40}}), requested));
    EXPECT_FALSE(squareSlots({}, {}));
}

} // namespace
} // namespace nookly
