/*
 * Colour helpers built on contrastRatio: channel-by-channel mixing, a walk of a colour towards
 * white or black until it reaches a wanted contrast, and a white-or-black pick for text.
 */
#include "widgets/ColorContrast.h"

#include "widgets/ProminentButton.h"

#include <cmath>

namespace nookly {

QColor mixedColor(const QColor &a, const QColor &b, double t)
{
    const QColor from = a.toRgb();
    const QColor to = b.toRgb();
    // Each channel rounds to the nearest whole number, so mixing 0 and 255 at t = 0.5 gives 128;
    // the result is opaque.
    const auto channel = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

QColor contrastingColor(const QColor &colour, const QColor &against, double ratio)
{
    const QColor start = colour.toRgb();
    if (contrastRatio(start, against) >= ratio)
        return start;
    // The walk heads for whichever of white and black stands further from `against`.
    const QColor end = contrastRatio(Qt::white, against) >= contrastRatio(Qt::black, against)
                           ? QColor(Qt::white)
                           : QColor(Qt::black);
    // Forty steps of 2.5% each; if none reaches the ratio, the last step leaves `moved` at pure
    // white or black.
    constexpr int steps = 40;
    QColor moved = start;
    for (int step = 1; step <= steps; ++step) {
        moved = mixedColor(start, end, double(step) / steps);
        if (contrastRatio(moved, against) >= ratio)
            break;
    }
    return moved;
}

QColor textColorOn(const QColor &fill)
{
    return contrastRatio(Qt::white, fill) >= contrastRatio(Qt::black, fill) ? QColor(Qt::white)
                                                                            : QColor(Qt::black);
}

} // namespace nookly
