#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <optional>

// What the headers of a few bitmap formats say before anything is decoded, where Qt's readers
// report it wrongly or would decode far more than the picture holds.
namespace nookly::bitmapHeaders {

// A GIF's logical screen and the rectangle of its first frame. Qt composes the first frame on
// the whole logical screen, so 43 bytes declaring a 5000 × 5000 screen around a 1 × 1 frame
// decode to 100 MB, and Qt's own size query reports the frame.
struct GifLayout {
    QSize screen;
    QRect firstFrame;
    qsizetype frameDescriptor = 0; // offset of the frame's image descriptor (the byte 0x2C)
};
std::optional<GifLayout> gifLayout(const QByteArray &bytes);

// The same GIF with its logical screen cut to the first frame plus one column and one row, and
// the frame moved to the screen's origin: it decodes to the frame's pixels, and the extra column
// and row show what the reader fills the rest of the screen with. None when the frame does not
// lie inside the screen or the enlarged screen does not fit a GIF's 16-bit sides.
std::optional<QByteArray> gifWithScreenAroundFirstFrame(const QByteArray &bytes, const GifLayout &layout);

// The bytes of an ICO's (or CUR's) first image when they are a PNG; none otherwise. Qt's ICO
// reader decodes such a PNG whole, whatever its size, and reports the directory's size (at most
// 256) instead.
std::optional<QByteArray> icoFirstPng(const QByteArray &bytes);

// False for a BMP whose uncompressed pixel array is shorter than its header says: Qt's BMP
// reader returns the rows it got as a whole image. Compressed ones cannot be measured; true.
bool bmpPixelsComplete(const QByteArray &bytes);

// An upper bound on the work of decoding a JPEG's scans, in 8 × 8 blocks visited: the blocks of
// its frame (every component, padded to whole MCUs) times the number of scans the file can hold
// after the frame header (every start-of-scan marker in its bytes, wherever it stands). A
// progressive JPEG makes the reader visit every block of a scan's components once per scan,
// and nothing in the format limits the number of scans, so a file of 1.6 MB can declare 30,000
// scans over 490,000 blocks, a minute of decoding. Found from the bytes alone, as the reader
// walks them, before anything is decoded; 0 for a JPEG the reader refuses before its first
// scan (no frame, an empty one), none for bytes that are no JPEG.
std::optional<qint64> jpegScanBlocks(const QByteArray &bytes);

} // namespace nookly::bitmapHeaders
