#pragma once

#include <QStringList>

namespace nookly {

// The export names of a batch, one per display name in the same order: the cleaned name, or
// when an earlier one took it, the first free cleaned name + "-" + 1, 2, 3... The counter is
// always added to the cleaned name, never to an earlier result. Canonically equivalent names
// are equal; letter case counts.
QStringList batchNames(const QStringList &displayNames);

} // namespace nookly
