/*
 * Works out a menu bar size from a source size. The candidate overload only picks which size to
 * use and then hands it to the size overload.
 */
#include "library/MenuBarIconSize.h"

#include "library/IconCandidate.h"

#include <cmath>

namespace nookly {

namespace {
constexpr double kMaxAspectWidth = 1.75;

bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0;
}
} // namespace

QSizeF menuBarIconSize(const IconCandidate &candidate, double barHeight)
{
    return menuBarIconSize(candidate.naturalPixelSize.value_or(candidate.image.size()), barHeight);
}

QSizeF menuBarIconSize(const QSizeF &sourceSize, double barHeight)
{
    double aspect = 1;
    if (isPositiveFinite(sourceSize.width()) && isPositiveFinite(sourceSize.height())) {
        aspect = sourceSize.width() / sourceSize.height();
        // Extreme sides can still overflow or underflow the ratio.
        if (!isPositiveFinite(aspect))
            aspect = 1;
    }
    const double width = barHeight * aspect;
    const double widest = kMaxAspectWidth * barHeight;
    // For example, a bar 22 high and a 400×100 source give aspect 4 and width 88, which is past
    // the widest allowed, 38.5. The result is 38.5×9.625.
    if (widest < width)
        return {widest, widest / aspect};
    return {width, barHeight};
}

} // namespace nookly
