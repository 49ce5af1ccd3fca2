#include "platform/ImageDecoding.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QtEndian>

#include <libheif/heif.h>

#include <algorithm>
#include <cstdlib>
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

// Qt's BMP reader returns the rows it got from a short file as a whole image, so an
// uncompressed pixel array is measured against the header first. Compressed ones cannot be.
bool bmpPixelsComplete(const QByteArray &bytes)
{
    if (!bytes.startsWith("BM") || bytes.size() < 26)
        return true;
    const auto u16 = [&bytes](qsizetype at) {
        return qint64(qFromLittleEndian<quint16>(bytes.constData() + at));
    };
    const auto s32 = [&bytes](qsizetype at) {
        return qint64(qFromLittleEndian<qint32>(bytes.constData() + at));
    };
    const qint64 offset = s32(10);
    const qint64 headerSize = s32(14);
    qint64 width = 0, height = 0, bitsPerPixel = 0;
    if (headerSize == 12) {
        width = u16(18);
        height = u16(20);
        bitsPerPixel = u16(24);
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        constexpr qint64 uncompressed = 0, bitfields = 3;
        const qint64 compression = s32(30);
        if (compression != uncompressed && compression != bitfields)
            return true;
        width = s32(18);
        height = s32(22);
        bitsPerPixel = u16(28);
    } else {
        return false;
    }
    if (width <= 0 || height == 0 || bitsPerPixel <= 0 || bitsPerPixel > 32 || offset < 0)
        return false;
    const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
    return offset + stride * std::abs(height) <= bytes.size();
}

// Brings a decoded frame into the one form every Image bitmap has.
QImage normalised(QImage image)
{
    if (image.isNull() || !fitsAllocationLimit(image.size()))
        return {};
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1.0);
    return image;
}

QImage readWith(const QByteArray &bytes, const QByteArray &format)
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
    // Refuse from the header alone, before a single pixel is allocated.
    const QSize declared = reader.size();
    if (declared.isValid() && !fitsAllocationLimit(declared))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return normalised(std::move(image));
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
    const qint64 bytes = qint64(pixels.width()) * qint64(pixels.height()) * 4;
    return bytes <= allocationLimitBytes();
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

QImage decodeBitmap(const QByteArray &bytes, const QString &formatHint)
{
    if (bytes.isEmpty())
        return {};
    if (!bmpPixelsComplete(bytes))
        return {};
    QImage image = readWith(bytes, {});
    if (image.isNull() && !formatHint.isEmpty())
        image = readWith(bytes, formatHint.toLatin1());
    return image;
}

QImage decodeHeic(const QByteArray &bytes)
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
    if (!fitsAllocationLimit(
            QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()))))
        return {};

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
    return normalised(std::move(image));
}

} // namespace nookly::imagedecoding
