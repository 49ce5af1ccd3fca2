#pragma once

#include <QStringList>

namespace nookly {

// Sorts paths ascending as plain text: by the Unicode code points of their NFC form,
// case-sensitive and locale-independent, so "/f/B.png" < "/f/a.png" < "/f/a/b.png".
// Stable: paths with the same normal form keep their order.
void sortPathsByCodePoints(QStringList &paths);

} // namespace nookly
