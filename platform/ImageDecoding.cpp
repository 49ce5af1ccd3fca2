#include "platform/ImageDecoding.h"

#include "platform/BitmapHeaders.h"
#include "platform/DecodeAllowance.h"
#include "platform/HeifDecoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace nookly::imageDecoding {

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool looksLikeSvgText(const QByteArray &bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && isWhitespace(bytes.at(i)))
        ++i;
    if (i >= bytes.size() || bytes.at(i) != '<')
        return false;
    // The root element follows the XML declaration, comments and a doctype, which are short.
    return bytes.mid(i, 4096).contains("<svg");
}

qint64 bytesOf(const QSize &pixels)
{
    return qint64(std::max(pixels.width(), 0)) * qint64(std::max(pixels.height(), 0)) * 4;
}

// Brings a decoded frame into the one form every Image bitmap has, at most `target` in size.
// Smooth scaling averages every source pixel a destination pixel covers, so a large file
// shrinks without aliasing.
QImage normalised(QImage image, const QSize &target)
{
    if (image.isNull())
        return {};
    if (image.size() != target)
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

// Shrinks a frame decoded in a narrow format (indexed, 24-bit, grey) to `target` without a
// 32-bit copy of the whole, which may be four times the decoded frame: a band of rows at a
// time is converted and shrunk across into a strip of the target's width, which is then shrunk
// down. Each pass averages the pixels it covers, as one smooth scale of the whole would.
QImage shrunkInBands(const QImage &image, const QSize &target)
{
    QImage across(target.width(), image.height(), QImage::Format_ARGB32_Premultiplied);
    if (across.isNull())
        return {};
    constexpr int bandRows = 64;
    for (int y = 0; y < image.height(); y += bandRows) {
        const int rows = std::min(bandRows, image.height() - y);
        const QImage band =
            image.copy(0, y, image.width(), rows)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(target.width(), rows, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (band.size() != QSize(target.width(), rows))
            return {};
        for (int row = 0; row < rows; ++row)
            std::memcpy(across.scanLine(y + row), band.constScanLine(row), size_t(target.width()) * 4);
    }
    across.setColorSpace(image.colorSpace());
    return across.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Bits a pixel takes in `format`; a format not known ahead counts as 32 (a reader may answer
// anything for a damaged file).
int bitsPerPixel(QImage::Format format)
{
    return format <= QImage::Format_Invalid || format >= QImage::NImageFormats
               ? 32
               : std::max(1, int(QImage::toPixelFormat(format).bitsPerPixel()));
}

qint64 bytesIn(const QSize &pixels, QImage::Format format)
{
    const qint64 line = (qint64(std::max(pixels.width(), 0)) * bitsPerPixel(format) + 31) / 32 * 4;
    return line * qint64(std::max(pixels.height(), 0));
}

QSize transposed(const QSize &size)
{
    return QSize(size.height(), size.width());
}

// `declaredScreen`, when valid, is the size the reader will really decode to when its own size
// query says otherwise (a GIF's logical screen).
Decoded readWith(const QByteArray &bytes, const QByteArray &format, int maxSide, QSize declaredScreen = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format.isEmpty());
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {};
    // Qt's SVG image plug-in would parse an SVG here, outside the decoder process and with
    // its outside references; SVG is only ever drawn from its vetted copy.
    if (reader.format().startsWith("svg"))
        return {};
    // Sizes as stored; the orientation is applied after decoding, and the scaled size is asked
    // for in the stored orientation.
    const QSize stored = declaredScreen.isValid() ? declaredScreen : reader.size();
    // Refuse from the header alone, before a single pixel is allocated.
    if (stored.isValid() && !fitsAllocationLimit(stored))
        return {};
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    QSize storedTarget;
    // A reader that cannot scale as it decodes has the whole frame scaled by QImageReader, in
    // 32 bits; a frame it decodes narrower (an indexed BMP is a quarter of that) is scaled here
    // in bands instead.
    const QImage::Format decodedFormat = reader.imageFormat();
    const bool narrow = bitsPerPixel(decodedFormat) < 32;
    const bool scalesItself = reader.supportsOption(QImageIOHandler::ScaledSize);
    if (stored.isValid()) {
        storedTarget = boundedSize(stored, maxSide);
        if (storedTarget != stored && !declaredScreen.isValid() && (scalesItself || !narrow))
            reader.setScaledSize(storedTarget);
    }
    const bool shrinks = stored.isValid() && storedTarget != stored;
    // JPEG decodes at a fraction of its size; the rest are decoded whole, then scaled. Without a
    // size from the header, the most a decode may take.
    const bool reducesWhileDecoding = shrinks && reader.format() == "jpeg";
    const qint64 inBands =
        bytesIn(stored, decodedFormat) + 4 * qint64(storedTarget.width()) * stored.height();
    const qint64 working = !stored.isValid()                    ? allocationLimitBytes()
                           : reducesWhileDecoding               ? 4 * bytesOf(storedTarget)
                           : shrinks && narrow && !scalesItself ? inBands + bytesOf(storedTarget)
                                                                : bytesOf(stored) + bytesOf(storedTarget);
    QImage image;
    {
        const DecodeAllowance::Grant grant(DecodeAllowance::shared(), working);
        if (!reader.read(&image))
            return {};
        const QSize upright = turned ? transposed(stored) : stored;
        if (shrinks && !scalesItself && narrow && image.size() == upright && image.depth() < 32)
            image = shrunkInBands(image, turned ? transposed(storedTarget) : storedTarget);
    }
    // What was decoded tells the size when the header did not, or when nothing was scaled.
    QSize natural = stored.isValid() ? (turned ? transposed(stored) : stored) : image.size();
    if (!stored.isValid() || storedTarget == stored)
        natural = image.size();
    if (!fitsAllocationLimit(natural))
        return {};
    QImage picture = normalised(std::move(image), boundedSize(natural, maxSide));
    return {std::move(picture), natural};
}

// A GIF whose logical screen is far larger than its first frame: the frame alone is decoded
// and placed, scaled, on a screen of the bounded size filled as the reader fills it.
Decoded readGifFrameOnScreen(const QByteArray &bytes, const bitmapHeaders::GifLayout &layout, int maxSide)
{
    const std::optional<QByteArray> patched = bitmapHeaders::gifWithScreenAroundFirstFrame(bytes, layout);
    if (!patched)
        return readWith(bytes, {}, maxSide, layout.screen);
    const QRect frame = layout.firstFrame;
    const QSize target = boundedSize(layout.screen, maxSide);
    QImage decoded;
    {
        const QSize small(frame.width() + 1, frame.height() + 1);
        const DecodeAllowance::Grant grant(DecodeAllowance::shared(), bytesOf(small) + bytesOf(target));
        QBuffer buffer;
        buffer.setData(*patched);
        if (!buffer.open(QIODevice::ReadOnly))
            return {};
        QImageReader reader(&buffer, "gif");
        if (!reader.read(&decoded) || decoded.size() != small)
            return {};
    }
    decoded = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage screen(target, QImage::Format_ARGB32_Premultiplied);
    if (screen.isNull())
        return {};
    screen.fill(decoded.pixelColor(frame.width(), 0)); // the extra column: the reader's fill
    const double sx = double(target.width()) / layout.screen.width();
    const double sy = double(target.height()) / layout.screen.height();
    const QRect placed(int(std::floor(frame.x() * sx)), int(std::floor(frame.y() * sy)),
                       std::max(1, int(std::lround(frame.width() * sx))),
                       std::max(1, int(std::lround(frame.height() * sy))));
    const QImage pixels = decoded.copy(0, 0, frame.width(), frame.height())
                              .scaled(placed.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    {
        QPainter painter(&screen);
        painter.drawImage(placed.topLeft(), pixels);
    }
    return {normalised(std::move(screen), target), layout.screen};
}

} // namespace

qint64 allocationLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    if (megabytes <= 0)
        return std::numeric_limits<qint64>::max();
    return qint64(megabytes) * 1024 * 1024;
}

bool fitsAllocationLimit(const QSize &pixels)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return false;
    return bytesOf(pixels) <= allocationLimitBytes();
}

QSize boundedSize(const QSize &natural, int maxSide)
{
    const int longer = std::max(natural.width(), natural.height());
    if (longer <= maxSide || maxSide <= 0)
        return natural;
    const double f = double(maxSide) / longer;
    return QSize(std::clamp(int(std::lround(natural.width() * f)), 1, maxSide),
                 std::clamp(int(std::lround(natural.height() * f)), 1, maxSide));
}

Content sniff(const QByteArray &bytes, const QString &formatHint)
{
    // PDF readers accept the header anywhere in the first kilobyte.
    if (bytes.left(1024).contains("%PDF-"))
        return Content::Pdf;
    if (looksLikeSvgText(bytes))
        return Content::Svg;
    if (bytes.startsWith("\x1F\x8B") && (formatHint == u"svg" || formatHint == u"svgz"))
        return Content::Svg;
    if (heifDecoding::isSupported(bytes))
        return Content::Heic;
    return Content::Other;
}

Decoded decodeBitmap(const QByteArray &bytes, const QString &formatHint, int maxSide)
{
    if (bytes.isEmpty() || !bitmapHeaders::bmpPixelsComplete(bytes))
        return {};
    // Pixels bound what a decode allocates, not how long it takes: a JPEG's scans are counted
    // first. The bound is the same on any machine and under any load, so a file's verdict is.
    if (bitmapHeaders::jpegScanBlocks(bytes).value_or(0) > maxJpegScanBlocks)
        return {};
    // Qt's ICO reader decodes an embedded PNG whole; as a PNG it decodes at the size needed.
    if (const std::optional<QByteArray> png = bitmapHeaders::icoFirstPng(bytes))
        return readWith(*png, "png", maxSide);
    if (const std::optional<bitmapHeaders::GifLayout> gif = bitmapHeaders::gifLayout(bytes)) {
        const bool framed = gif->firstFrame != QRect(QPoint(0, 0), gif->screen);
        if (!fitsAllocationLimit(gif->screen))
            return {};
        if (framed && boundedSize(gif->screen, maxSide) != gif->screen)
            return readGifFrameOnScreen(bytes, *gif, maxSide);
        return readWith(bytes, {}, maxSide, gif->screen);
    }
    Decoded decoded = readWith(bytes, {}, maxSide);
    if (decoded.picture.isNull() && !formatHint.isEmpty())
        decoded = readWith(bytes, formatHint.toLatin1(), maxSide);
    return decoded;
}

Decoded decodeHeic(const QByteArray &bytes, int maxSide)
{
    const std::optional<QSize> declared = heifDecoding::primaryImageSize(bytes);
    if (!declared || !fitsAllocationLimit(*declared))
        return {};

    // libheif decodes whole only.
    const DecodeAllowance::Grant grant(DecodeAllowance::shared(),
                                       2 * bytesOf(*declared) + bytesOf(boundedSize(*declared, maxSide)));
    QImage image = heifDecoding::decodePrimaryImage(bytes);
    if (image.isNull())
        return {};
    const QSize natural = image.size();
    return {normalised(std::move(image), boundedSize(natural, maxSide)), natural};
}

} // namespace nookly::imageDecoding
