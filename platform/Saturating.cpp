/*
 * Converts doubles to whole 64-bit numbers, clamping at the ends of the range and mapping NaN to
 * 0.
 */
#include "platform/Saturating.h"

#include <cmath>
#include <limits>

namespace nookly {

namespace {

// 2^63, the first double beyond the 64-bit range.
constexpr double beyondRange = 9223372036854775808.0;

qint64 saturate(double whole)
{
    if (std::isnan(whole))
        return 0;
    // 2^63 itself does not fit, so it saturates too: 9.3e18 gives the maximum.
    if (whole >= beyondRange)
        return std::numeric_limits<qint64>::max();
    // Strict, because -2^63 fits exactly and is converted as it is.
    if (whole < -beyondRange)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

} // namespace

qint64 saturatingTruncate(double value)
{
    return saturate(std::trunc(value));
}

qint64 saturatingRound(double value)
{
    return saturate(std::round(value));
}

} // namespace nookly
