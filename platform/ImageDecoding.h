#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The decoders behind Image: stateless and safe to call from any thread.
namespace nookly::imagedecoding {

// The most bytes one decoded or rendered bitmap may take: Qt's image allocation limit
// (QImageReader::allocationLimit, 256 MB unless changed), counted at 4 bytes per pixel.
qint64 allocationLimitBytes();
bool fitsAllocationLimit(const QSize &pixels);

enum class Content { Pdf, Svg, Heic, Other };
// What the bytes look like; `formatHint` (a lower-case extension) settles gzip-compressed SVG.
Content sniff(const QByteArray &bytes, const QString &formatHint);

// The first frame of a bitmap format Qt reads, oriented as its metadata says, in sRGB and
// ARGB32_Premultiplied; null when it does not decode or exceeds the allocation limit. The
// content decides the format; `formatHint` is tried when the content is not recognised.
QImage decodeBitmap(const QByteArray &bytes, const QString &formatHint);

// The primary image of a HEIF file, in the same form; null on failure or above the limit.
QImage decodeHeic(const QByteArray &bytes);

} // namespace nookly::imagedecoding
