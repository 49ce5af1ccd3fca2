#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The decoders behind Image: stateless and safe to call from any thread.
namespace nookly::imageDecoding {

// The most bytes one decoded or rendered bitmap may take: Qt's image allocation limit
// (QImageReader::allocationLimit, 128 MB in Qt 6 unless changed), counted at 4 bytes per pixel.
qint64 allocationLimitBytes();
bool fitsAllocationLimit(const QSize &pixels);

// The longest side, in pixels, a bitmap is decoded at. The largest picture the interface and
// the exports make of an icon is the trace's and the vectorise sheet's 256-pixel canvas (the
// exports' largest PNG is 144 pixels); the widest bar icon at the largest height the interface
// sets (36 points, 1.75 times as wide) on the densest screen it accepts (8 pixels a point) is
// 504 pixels. A larger file is decoded scaled down to this; its true size is kept beside it.
inline constexpr int maxDecodedSide = 512;

// The most 8 × 8 blocks a JPEG's scans may visit (bitmapHeaders::jpegScanBlocks): about half a
// second of one core for the reader (some 7 ns a block, measured with empty blocks). A real
// progressive photo at the allocation limit (5792 × 5792, three components, ten scans) visits
// some 12 million; a JPEG whose scans would visit more is refused from its bytes, undecoded.
inline constexpr qint64 maxJpegScanBlocks = qint64(64) * 1000 * 1000;

// `natural` scaled down, aspect kept, so that its longer side is at most `maxSide` (each side
// at least 1); unchanged when it fits.
QSize boundedSize(const QSize &natural, int maxSide);

// A decoded bitmap: its picture (sRGB, ARGB32_Premultiplied, at most `maxSide` on its longer
// side) and the file's own pixel size, oriented as its metadata says. A null picture when the
// bytes do not decode or the file's size exceeds the allocation limit.
struct Decoded {
    QImage picture;
    QSize natural;
};

enum class Content { Pdf, Svg, Heic, Other };
// What the bytes look like; `formatHint` (a lower-case extension) settles gzip-compressed SVG.
Content sniff(const QByteArray &bytes, const QString &formatHint);

// The first frame of a bitmap format Qt reads, oriented as its metadata says. The size comes
// from the header first; formats whose readers can decode at a reduced size (JPEG, PNG) do so,
// the others are decoded whole within the shared DecodeAllowance and scaled down. The content
// decides the format; `formatHint` is tried when the content is not recognised.
Decoded decodeBitmap(const QByteArray &bytes, const QString &formatHint, int maxSide = maxDecodedSide);

// The primary image of a HEIF file, in the same form, through platform/HeifDecoding.h.
Decoded decodeHeic(const QByteArray &bytes, int maxSide = maxDecodedSide);

} // namespace nookly::imageDecoding
