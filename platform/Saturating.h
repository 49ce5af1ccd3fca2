#pragma once

#include <QtGlobal>

namespace nookly {

// Whole numbers of stored values for display. A stored preference can hold any number, so these
// saturate at the ends of the 64-bit range instead of overflowing, and NaN gives 0.
qint64 saturatingTruncate(double value);
// Rounded half away from zero.
qint64 saturatingRound(double value);

} // namespace nookly
