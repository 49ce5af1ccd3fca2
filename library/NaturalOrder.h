#pragma once

#include <QString>

class QCollator;

namespace nookly {

// Compares two names as a file viewer orders them: runs of digits by their numeric value
// ("Icon2" before "Icon10"), everything between them by `collator` (the user's locale,
// case-insensitive). Names that differ only in leading zeros compare equal. Negative, zero or
// positive, like QCollator::compare.
//
// Written out rather than left to QCollator's numeric mode, which Qt ignores in the C locale.
int naturalCompare(const QString &a, const QString &b, const QCollator &collator);

} // namespace nookly
