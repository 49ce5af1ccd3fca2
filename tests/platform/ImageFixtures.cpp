/*
 * Builds image bytes for the platform tests. The base is a 24×16 picture, red on the left and blue
 * on the right, encoded through QImageWriter. GIF, ICO and bare PNG headers are assembled field by
 * field with little- and big-endian helpers. HEIC goes through libheif into a temporary file that
 * is read back, PDF through QPdfWriter at 72 dpi, and SVG is written as text. An empty array or
 * nullopt means an encoder failed or is missing.
 */
#include "platform/ImageFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace nookly::test {

namespace {

quint32 crc32(const QByteArray &bytes)
{
    // The CRC-32 that PNG chunks carry, computed one bit at a time: start at all ones, apply the
    // reflected polynomial, then invert at the end. 0u − (crc & 1) is all ones when the low bit is
    // set, so the polynomial is XOR-ed in without a branch.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray littleEndian16(quint16 value)
{
    QByteArray out(2, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray littleEndian32(quint32 value)
{
    QByteArray out(4, '\0');
    qToLittleEndian(value, out.data());
    return out;
}

QByteArray pngChunk(const char *type, const QByteArray &payload)
{
    const QByteArray typed = QByteArray(type) + payload;
    // A PNG chunk is the big-endian payload length, the four-letter type, the payload, and a CRC
    // over type and payload but not the length.
    return bigEndian32(quint32(payload.size())) + typed + bigEndian32(crc32(typed));
}

} // namespace

QImage twoColorPicture()
{
    QImage picture(24, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    // The left 12 columns become red and the right 12 stay blue; the tests sample one pixel in
    // each half.
    QPainter(&picture).fillRect(0, 0, 12, 16, Qt::red);
    return picture;
}

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality matters only to lossy formats; a failed write, for example a format with no writer,
    // yields an empty array.
    writer.setQuality(95);
    return writer.write(picture) ? bytes : QByteArray();
}

QByteArray gifOf(const QImage &picture)
{
    std::vector<QRgb> palette;
    std::vector<quint8> indexes;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha is forced opaque, so colours differing only in alpha share one entry; indexes
            // are quint8, so at most 256 distinct colours fit.
            const QRgb colour = picture.pixel(x, y) | 0xFF000000u;
            auto found = std::find(palette.begin(), palette.end(), colour);
            if (found == palette.end())
                found = palette.insert(palette.end(), colour);
            indexes.push_back(quint8(found - palette.begin()));
        }
    }
    // The palette is padded to 256 entries to match the table size declared in the header.
    palette.resize(256, 0xFF000000u);

    QByteArray gif("GIF89a");
    gif += littleEndian16(quint16(picture.width())) + littleEndian16(quint16(picture.height()));
    gif += char(0xF7); // global colour table of 256 entries
    gif += '\0';
    gif += '\0';
    for (const QRgb colour : palette) {
        gif += char(qRed(colour));
        gif += char(qGreen(colour));
        gif += char(qBlue(colour));
    }
    gif += ',';
    // Image descriptor: left and top at 0, the full picture size, and no local colour table.
    gif += littleEndian16(0) + littleEndian16(0);
    gif += littleEndian16(quint16(picture.width())) + littleEndian16(quint16(picture.height()));
    gif += '\0';
    gif += char(8); // minimum code size

    // Every pixel as a literal 9-bit code; a clear code every 100 pixels keeps the code size.
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    // Codes are packed least significant bit first; whole bytes are emitted as soon as 8 bits
    // gather, leaving fewer than 8 bits pending.
    const auto put = [&](quint32 code) {
        bits |= code << count;
        count += 9;
        while (count >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    // The clear code 256 comes before pixels 0, 100, 200 and so on. Each literal grows the
    // decoder's table by one, and 258 + 100 stays below 512, so codes remain 9 bits wide. The end
    // code 257 follows the last pixel.
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i % 100 == 0)
            put(256);
        put(indexes[i]);
    }
    put(257);
    // Leftover bits go out zero-padded in one last byte.
    if (count > 0)
        packed += char(bits & 0xFF);
    // Data is split into sub-blocks of at most 255 bytes, each led by its length; a zero-length
    // block ends the data and ';' ends the file.
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

QByteArray icoWithSizes(std::initializer_list<int> sides)
{
    std::vector<QByteArray> images;
    for (const int side : sides) {
        QImage picture(side, side, QImage::Format_ARGB32);
        picture.fill(QColor(0, 128, 0));
        images.push_back(encoded(picture, "png"));
    }
    // Header: reserved 0, type 1, and the entry count. The directory takes 16 bytes per entry
    // after the 6-byte header, so the first image starts at 6 + 16n, which is 38 for two entries.
    QByteArray ico = littleEndian16(0) + littleEndian16(1) + littleEndian16(quint16(images.size()));
    quint32 offset = quint32(6 + 16 * images.size());
    size_t i = 0;
    for (const int side : sides) {
        // Width and height bytes, where 0 stands for 256 or more, then palette count, reserved
        // byte, 1 plane, 32 bits per pixel, and each PNG's size and running offset.
        ico += char(side >= 256 ? 0 : side);
        ico += char(side >= 256 ? 0 : side);
        ico += '\0';
        ico += '\0';
        ico += littleEndian16(1) + littleEndian16(32);
        ico += littleEndian32(quint32(images[i].size())) + littleEndian32(offset);
        offset += quint32(images[i].size());
        ++i;
    }
    for (const QByteArray &image : images)
        ico += image;
    return ico;
}

std::optional<QByteArray> heicOf(const QImage &picture)
{
    heif_init(nullptr);
    if (!heif_have_encoder_for_format(heif_compression_HEVC))
        return std::nullopt;
    heif_context *context = heif_context_alloc();
    heif_encoder *encoder = nullptr;
    heif_image *image = nullptr;
    std::optional<QByteArray> result;
    // RGBA8888 matches libheif's interleaved RGBA order; rows are copied one by one because the
    // plane's stride may differ from the QImage's.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.heic"));
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
        heif_image_create(rgba.width(), rgba.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGBA,
                          &image)
                .code == heif_error_Ok &&
        heif_image_add_plane(image, heif_channel_interleaved, rgba.width(), rgba.height(), 8).code ==
            heif_error_Ok) {
        int stride = 0;
        uint8_t *plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < rgba.height(); ++y)
            std::memcpy(plane + y * stride, rgba.constScanLine(y), size_t(rgba.width()) * 4);
        heif_encoder_set_lossy_quality(encoder, 90);
        // The image is encoded, written to the temporary folder, and read back; any failed step
        // leaves result as nullopt.
        if (heif_context_encode_image(context, image, encoder, nullptr, nullptr).code == heif_error_Ok &&
            heif_context_write_to_file(context, QFile::encodeName(path).constData()).code == heif_error_Ok) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                result = file.readAll();
        }
    }
    // Image and encoder are released on every path once created, and the context is freed last.
    if (image)
        heif_image_release(image);
    if (encoder)
        heif_encoder_release(encoder);
    heif_context_free(context);
    return result;
}

QByteArray pdfWithLeftHalfBlack(const QSizeF &points)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dpi with a point-sized page and no margins, one painter unit is one point, so the fill
    // covers exactly the left half.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, points.width() / 2, points.height()), Qt::black);
    painter.end();
    return bytes;
}

QByteArray svgWithLeftHalfBlack(const QSizeF &points)
{
    // The viewBox equals width and height, so user units are points and the rect spans the left
    // half.
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\"><rect x=\"0\" y=\"0\" width=\"%3\" height=\"%2\" "
                          "fill=\"#000\"/></svg>\n")
        .arg(points.width())
        .arg(points.height())
        .arg(points.width() / 2)
        .toUtf8();
}

QByteArray pngHeaderDeclaring(const QSize &pixels)
{
    // IHDR fields are width, height, bit depth, colour type, then compression, filter and
    // interlace, all zero. With no image data chunk, only the header declares the size.
    QByteArray header = bigEndian32(quint32(pixels.width())) + bigEndian32(quint32(pixels.height()));
    header += char(8); // bit depth
    header += char(6); // RGBA
    header += QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) + pngChunk("IEND", {});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the whole array was written; the file closes as file leaves scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace nookly::test
