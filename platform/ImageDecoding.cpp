#include "platform/ImageDecoding.h"

#include "platform/BitmapHeaders.h"
#include "platform/DecodeAllowance.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QPainter>

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

namespace nookly::imagedecoding {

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
    if (stored.isValid()) {
        storedTarget = boundedSize(stored, maxSide);
        if (storedTarget != stored && !declaredScreen.isValid())
            reader.setScaledSize(storedTarget);
    }
    // JPEG decodes at a fraction of its size; the rest are decoded whole, then scaled. Without a
    // size from the header, the most a decode may take.
    const bool reducesWhileDecoding = storedTarget != stored && reader.format() == "jpeg";
    const qint64 working = !stored.isValid()      ? allocationLimitBytes()
                           : reducesWhileDecoding ? 4 * bytesOf(storedTarget)
                                                  : bytesOf(stored) + bytesOf(storedTarget);
    QImage image;
    {
        const DecodeAllowance::Grant grant(DecodeAllowance::shared(), working);
        if (!reader.read(&image))
            return {};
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
Decoded readGifFrameOnScreen(const QByteArray &bytes, const bitmapheaders::GifLayout &layout, int maxSide)
{
    const std::optional<QByteArray> patched = bitmapheaders::gifWithScreenAroundFirstFrame(bytes, layout);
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

struct HeifDeleter {
    void operator()(heif_context *c) const { heif_context_free(c); }
    void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
    void operator()(heif_image *i) const { heif_image_release(i); }
};
template <typename T> using HeifPtr = std::unique_ptr<T, HeifDeleter>;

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
    const int checked = int(std::min<qsizetype>(bytes.size(), 64));
    if (checked >= 12 && heif_check_filetype(reinterpret_cast<const uint8_t *>(bytes.constData()), checked) ==
                             heif_filetype_yes_supported)
        return Content::Heic;
    return Content::Other;
}

Decoded decodeBitmap(const QByteArray &bytes, const QString &formatHint, int maxSide)
{
    if (bytes.isEmpty() || !bitmapheaders::bmpPixelsComplete(bytes))
        return {};
    // Qt's ICO reader decodes an embedded PNG whole; as a PNG it decodes at the size needed.
    if (const std::optional<QByteArray> png = bitmapheaders::icoFirstPng(bytes))
        return readWith(*png, "png", maxSide);
    if (const std::optional<bitmapheaders::GifLayout> gif = bitmapheaders::gifLayout(bytes)) {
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
    static std::once_flag initialised;
    // Loads libheif's codec plug-ins once for the process; never undone.
    std::call_once(initialised, [] { heif_init(nullptr); });

    const HeifPtr<heif_context> context(heif_context_alloc());
    if (!context)
        return {};
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const HeifPtr<heif_image_handle> handle(rawHandle);
    const QSize declared(heif_image_handle_get_width(handle.get()),
                         heif_image_handle_get_height(handle.get()));
    if (!fitsAllocationLimit(declared))
        return {};

    // libheif decodes whole only.
    const DecodeAllowance::Grant grant(DecodeAllowance::shared(),
                                       2 * bytesOf(declared) + bytesOf(boundedSize(declared, maxSide)));
    heif_image *rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
            .code != heif_error_Ok)
        return {};
    const HeifPtr<heif_image> decoded(rawImage);
    const int width = heif_image_get_width(decoded.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(decoded.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    if (!plane || !fitsAllocationLimit(QSize(width, height)) || stride < width * 4)
        return {};

    QImage image(width, height, QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), plane + qsizetype(y) * stride, size_t(width) * 4);
    const QSize natural = image.size();
    return {normalised(std::move(image), boundedSize(natural, maxSide)), natural};
}

} // namespace nookly::imagedecoding
