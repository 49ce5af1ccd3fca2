#pragma once

#include <QColor>

namespace nookly {

// `colour` moved in even steps towards white on a dark `against`, towards black on a light one,
// until the two differ by `ratio` (see contrastRatio); kept as it is when they do already. Both
// opaque. Used where a state must show in any colour scheme: the chosen segment of a picker, a
// check box's border, the focused row.
QColor contrastingColor(const QColor &colour, const QColor &against, double ratio);

// `a` moved a fraction `t` (0 to 1) of the way towards `b`, channel by channel.
QColor mixedColor(const QColor &a, const QColor &b, double t);

// White or black, whichever reads better on `fill`.
QColor textColorOn(const QColor &fill);

// The ratio every state that tells choices apart keeps against its neighbours, with a little
// room so whole-byte rounding of the drawn colours never takes it under 3:1.
inline constexpr double kStateContrast = 3.2;

} // namespace nookly
