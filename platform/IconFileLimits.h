#pragma once

#include <QtGlobal>

namespace nookly {

// The largest icon file read: icons are kilobytes, an SVG with embedded bitmaps or a large PDF a
// few megabytes. A larger file is refused by its size alone, before a byte of it is read, also
// when it is sparse and takes nothing on disk.
inline constexpr qint64 maxIconFileBytes = qint64(64) << 20;

// What the icon files being read, vetted and decoded at once may hold in memory together: a file
// reserves its size before it is read and waits while that does not fit beside the others (an
// icon of a few megabytes never waits; the largest file runs alone).
inline constexpr qint64 iconBytesInFlight = maxIconFileBytes;

} // namespace nookly
