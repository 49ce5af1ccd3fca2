/*
 * Reads the headers of GIF, ICO, BMP and JPEG bytes without decoding any pixels, using
 * little-endian field reads and, for JPEG, big-endian ones. gifLayout finds the offsets that
 * gifWithScreenAroundFirstFrame patches, so the second is given the first's result for the same
 * bytes. Each reader checks the byte count before reading a field. Bytes it cannot measure get
 * none, true, false or 0, depending on the function.
 */
#include "platform/BitmapHeaders.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace nookly::bitmapHeaders {

namespace {

// A little-endian 16-bit field at `at`; callers make sure two bytes stand there.
quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

void setU16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian<quint16>(value, bytes.data() + at);
}

// GIF block introducers, and the offset of the logical screen's width after the six-byte
// signature; its height follows at 8.
constexpr char gifExtension = 0x21;
constexpr char gifImageDescriptor = 0x2C;
constexpr qsizetype gifScreenDescriptor = 6;

} // namespace

std::optional<GifLayout> gifLayout(const QByteArray &bytes)
{
    if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a"))
        return std::nullopt;
    // The 6-byte signature and the 7-byte logical screen descriptor must all be present.
    if (bytes.size() < 13)
        return std::nullopt;
    GifLayout layout;
    layout.screen = QSize(u16(bytes, gifScreenDescriptor), u16(bytes, gifScreenDescriptor + 2));
    const quint8 flags = quint8(bytes.at(10));
    qsizetype at = 13;
    // Bit 7 of the flags says a global colour table follows, with 2 << (flags & 7) entries of
    // three bytes each: flags 0x87 gives 3 × 256 = 768 bytes.
    if (flags & 0x80)
        at += 3 * (qsizetype(2) << (flags & 0x07)); // the global colour table
    // Extensions (control, comments, applications) stand before the first frame; each is a run
    // of sub-blocks ended by an empty one. Every step moves forward, so this ends.
    while (at < bytes.size() && bytes.at(at) == gifExtension) {
        // Skips the introducer and the label; each sub-block is a length byte followed by that
        // many bytes.
        at += 2;
        while (at < bytes.size() && bytes.at(at) != 0)
            at += 1 + quint8(bytes.at(at));
        // Steps past the zero-length sub-block that ends the extension.
        ++at;
    }
    // The image descriptor takes 10 bytes: the separator, then left, top, width and height of two
    // bytes each, then a flags byte.
    if (at + 10 > bytes.size() || bytes.at(at) != gifImageDescriptor)
        return std::nullopt;
    layout.frameDescriptor = at;
    layout.firstFrame = QRect(u16(bytes, at + 1), u16(bytes, at + 3), u16(bytes, at + 5), u16(bytes, at + 7));
    return layout;
}

std::optional<QByteArray> gifWithScreenAroundFirstFrame(const QByteArray &bytes, const GifLayout &layout)
{
    const QRect frame = layout.firstFrame;
    // Refused when the frame has no area or reaches outside the declared screen.
    if (frame.isEmpty() || !QRect(QPoint(0, 0), layout.screen).contains(frame))
        return std::nullopt;
    // The screen gets one extra column and one extra row and must still fit 16 bits, so a frame
    // 65535 wide is refused.
    if (frame.width() + 1 > 0xFFFF || frame.height() + 1 > 0xFFFF)
        return std::nullopt;
    QByteArray patched = bytes;
    // Shrinks the screen and moves the frame to the origin: a 1 × 1 frame at (300, 200) on a 5000
    // × 5000 screen yields a 2 × 2 screen with the frame at (0, 0).
    setU16(patched, gifScreenDescriptor, quint16(frame.width() + 1));
    setU16(patched, gifScreenDescriptor + 2, quint16(frame.height() + 1));
    setU16(patched, layout.frameDescriptor + 1, 0);
    setU16(patched, layout.frameDescriptor + 3, 0);
    return patched;
}

std::optional<QByteArray> icoFirstPng(const QByteArray &bytes)
{
    // The 6-byte directory header holds a reserved 0, a type of 1 (icon) or 2 (cursor) and an
    // image count; the first 16-byte entry follows it.
    constexpr qsizetype header = 6, entry = 16;
    if (bytes.size() < header + entry || u16(bytes, 0) != 0 || (u16(bytes, 2) != 1 && u16(bytes, 2) != 2) ||
        u16(bytes, 4) == 0)
        return std::nullopt;
    // Within the entry, the image's byte size stands at 8 and its offset at 12.
    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + header + 8);
    const quint32 offset = qFromLittleEndian<quint32>(bytes.constData() + header + 12);
    // Summed in 64 bits so that a huge offset plus size cannot wrap around and pass the check.
    if (qint64(offset) + qint64(size) > bytes.size())
        return std::nullopt;
    const QByteArray image = bytes.mid(offset, size);
    if (!image.startsWith("\x89PNG\r\n\x1A\n"))
        return std::nullopt;
    return image;
}

bool bmpPixelsComplete(const QByteArray &bytes)
{
    // Bytes that are no BMP, or too short for the fields read below, are not judged here.
    if (!bytes.startsWith("BM") || bytes.size() < 26)
        return true;
    const auto s32 = [&bytes](qsizetype at) {
        return qint64(qFromLittleEndian<qint32>(bytes.constData() + at));
    };
    const qint64 offset = s32(10);
    const qint64 headerSize = s32(14);
    qint64 width = 0, height = 0, bitsPerPixel = 0;
    // A 12-byte core header holds 16-bit width, height and bit count; a header of 40 bytes or more
    // holds signed 32-bit ones and a compression field at 30.
    if (headerSize == 12) {
        width = u16(bytes, 18);
        height = u16(bytes, 20);
        bitsPerPixel = u16(bytes, 24);
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        constexpr qint64 uncompressed = 0, bitfields = 3;
        const qint64 compression = s32(30);
        if (compression != uncompressed && compression != bitfields)
            return true;
        width = s32(18);
        height = s32(22);
        bitsPerPixel = u16(bytes, 28);
    } else {
        // Other header sizes, or a long header cut short, count as incomplete.
        return false;
    }
    // Height may be negative for a top-down bitmap, so only zero is refused; its magnitude is used
    // below.
    if (width <= 0 || height == 0 || bitsPerPixel <= 0 || bitsPerPixel > 32 || offset < 0)
        return false;
    // Rows are padded to 32 bits: a width of 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes per
    // row.
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    return offset + stride * std::abs(height) <= bytes.size();
}

std::optional<qint64> jpegScanBlocks(const QByteArray &bytes)
{
    const auto at = [&](qsizetype i) { return quint8(bytes.at(i)); };
    // Unsigned bytes and big-endian 16-bit values, as JPEG segments store them.
    const auto big16 = [&](qsizetype i) { return (int(at(i)) << 8) | at(i + 1); };
    if (bytes.size() < 2 || at(0) != 0xFF || at(1) != 0xD8)
        return std::nullopt;
    // The markers before the frame header, found as the reader finds them: bytes other than
    // 0xFF are skipped, fill bytes too, and 0xFF 0x00 is no marker.
    qsizetype i = 2;
    for (;;) {
        while (i < bytes.size() && at(i) != 0xFF)
            ++i;
        while (i < bytes.size() && at(i) == 0xFF)
            ++i;
        // Bytes ran out before any frame header, so there is nothing to decode: 0.
        if (i >= bytes.size())
            return 0;
        const quint8 marker = at(i++);
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue; // no marker, or one without a length
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
            return 0; // a second start, the end or a scan before any frame: refused by the reader
        if (i + 2 > bytes.size())
            return 0;
        // A segment's length counts its own two bytes, so the next marker is sought from i +
        // length; a length under 2 still steps 2, so the walk always moves forward.
        const int length = big16(i);
        // Start-of-frame markers C0 to CF, except C4 (Huffman tables), C8 and CC (arithmetic
        // conditioning).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            i += std::max(length, 2);
            continue;
        }
        // Precision, height, width, component count, then three bytes per component.
        if (length < 8 || i + 8 > bytes.size())
            return 0;
        // After the length come the precision at i + 2, the height at i + 3, the width at i + 5
        // and the component count at i + 7.
        const qint64 height = big16(i + 3), width = big16(i + 5);
        const int components = at(i + 7);
        if (i + 8 + 3 * qsizetype(components) > bytes.size() || components == 0 || width == 0 || height == 0)
            return 0;
        int maxH = 1, maxV = 1;
        for (int c = 0; c < components; ++c) {
            // The second byte of each component's triple holds the horizontal sampling factor in
            // its high nibble and the vertical one in its low nibble.
            const quint8 sampling = at(i + 8 + 3 * c + 1);
            maxH = std::max(maxH, sampling >> 4);
            maxV = std::max(maxV, sampling & 0x0F);
        }
        // An MCU spans 8 × maxH by 8 × maxV pixels, rounded up: a 100 × 100 frame with 2 × 2
        // sampling has 7 × 7 MCUs.
        const qint64 mcuColumns = (width + 8 * maxH - 1) / (8 * maxH);
        const qint64 mcuRows = (height + 8 * maxV - 1) / (8 * maxV);
        qint64 frameBlocks = 0;
        for (int c = 0; c < components; ++c) {
            const quint8 sampling = at(i + 8 + 3 * c + 1);
            // Each component adds H × V blocks per MCU, a factor of 0 counting as 1: 4:2:0
            // sampling gives 4 + 1 + 1 = 6 blocks per MCU, 294 for the frame above.
            frameBlocks += mcuColumns * std::max(sampling >> 4, 1) * mcuRows * std::max(sampling & 0x0F, 1);
        }
        // Every start-of-scan marker after the frame header counts, also one the reader would
        // never reach: the bound stays above what it does whatever stands between them.
        qint64 scans = 0;
        const QByteArrayView startOfScan("\xFF\xDA", 2);
        // The search starts past the frame header's segment and counts every FF DA pair from there
        // on.
        for (qsizetype j = bytes.indexOf(startOfScan, i + length); j >= 0;
             j = bytes.indexOf(startOfScan, j + 2))
            ++scans;
        // For example, 10 scans over the 294 blocks above give 2940.
        return scans * frameBlocks;
    }
}

} // namespace nookly::bitmapHeaders
