/*
 * Serves the decoder process's side: serve reads framed requests (hint length, hint, file length,
 * bytes) from a socket, examines each and writes back one encoded answer before reading the next.
 * encodeRequest builds the same frame for the application. examine decodes through Image, answers
 * bitmap for a bitmap, and accepts a vector source only once it draws at every vetted size,
 * keeping the SVG's drawn copy and its one-page PDF. Values travel as their in-memory bytes, in
 * the machine's own byte order.
 */
#include "platform/VectorExamination.h"

#include "platform/FdTransfer.h"
#include "platform/Image.h"
#include "platform/ImageDecoding.h"
#include "platform/SvgPdf.h"
#include "platform/SvgSanitizer.h"
#include "platform/VectorRendering.h"

#include <cmath>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace nookly::vectorExamination {

namespace {

// Copies exactly sizeof value bytes as they lie in memory, so the reader must use the same type
// and byte order.
template <typename T> void append(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// A block is a 64-bit length followed by the bytes; serve reads the file in this shape.
void appendBlock(QByteArray &out, const QByteArray &bytes)
{
    append<quint64>(out, quint64(bytes.size()));
    out.append(bytes);
}

bool readFully(int fd, char *into, size_t size)
{
    return transferFully(size, [&](size_t done, size_t left) { return ::read(fd, into + done, left); });
}

bool writeFully(int fd, const QByteArray &bytes)
{
    return transferFully(size_t(bytes.size()), [&](size_t done, size_t left) {
        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE, so the send fails instead of
        // killing the process.
        return ::send(fd, bytes.constData() + done, left, MSG_NOSIGNAL);
    });
}

template <typename T> bool readValue(int fd, T &value)
{
    return readFully(fd, reinterpret_cast<char *>(&value), sizeof value);
}

// The longer side becomes longSide and each side is at least one pixel: 100×50 points at 256 gives
// f = 2.56 and 256×128; 1000×1 at 44 gives 0.044, rounded to 0 and raised to 1.
QSize vettedPixels(const QSizeF &points, int longSide)
{
    const double longest = std::max(points.width(), points.height());
    const double f = longSide / longest;
    return QSize(std::max(1, int(std::lround(points.width() * f))),
                 std::max(1, int(std::lround(points.height() * f))));
}

// Every vetted size drawn; false when one gives nothing.
bool drawsAtVettedSizes(Image::Kind kind, const QByteArray &drawn, const QSizeF &size)
{
    // The negated comparisons also catch NaN, for which every comparison is false.
    if (!(size.width() > 0) || !(size.height() > 0) || !std::isfinite(size.width()) ||
        !std::isfinite(size.height()))
        return true; // nothing to draw; the image still loads, as a zero-size one does
    for (const int side : vettedSides) {
        const QSize pixels = vettedPixels(size, side);
        // Both renderers return a null image when the size fails
        // imageDecoding::fitsAllocationLimit, so such a size rejects the file too.
        const QImage drawing = kind == Image::Kind::Pdf ? vectorRendering::renderPdf(drawn, pixels)
                                                        : vectorRendering::renderSvg(drawn, pixels);
        if (drawing.isNull())
            return false;
    }
    return true;
}

} // namespace

bool needsVetting(const QByteArray &bytes, const QString &formatHint)
{
    using imageDecoding::Content;
    const Content content = imageDecoding::sniff(bytes, formatHint);
    // Either the content or the extension alone sends the bytes for vetting, so a file named .svg
    // that sniffs as something else still goes.
    return content == Content::Pdf || content == Content::Svg || formatHint == u"svg" ||
           formatHint == u"svgz" || formatHint == u"pdf";
}

Examination examine(const QByteArray &bytes, const QString &formatHint)
{
    Examination result;
    const Image image = Image::fromData(bytes, formatHint);
    // Undecodable bytes leave the default: verdict rejected, empty size, no data.
    if (image.isNull())
        return result;
    if (image.kind() == Image::Kind::Bitmap) {
        result.verdict = Verdict::bitmap;
        return result;
    }
    const bool svg = image.kind() == Image::Kind::Svg;
    const QByteArray drawn = svg ? image.drawnData() : image.vectorData();
    if (!drawsAtVettedSizes(image.kind(), drawn, image.size()))
        return result;
    result.verdict = svg ? Verdict::svg : Verdict::pdf;
    result.size = image.size();
    if (svg) {
        result.drawn = drawn;
        // For a PDF svgAsPdf stays empty; encodeAnswer then writes a zero flag and an empty block.
        result.svgAsPdf = svgPdf::onePagePdf(image);
    }
    return result;
}

QByteArray encodeRequest(const QByteArray &bytes, const QString &formatHint)
{
    QByteArray out;
    const QByteArray hint = formatHint.toUtf8();
    append<quint32>(out, quint32(hint.size()));
    out.append(hint);
    appendBlock(out, bytes);
    return out;
}

QByteArray encodeAnswer(const Examination &examination)
{
    QByteArray out;
    // Layout: verdict as 32 bits, width and height as doubles, the drawn block, a presence byte,
    // then the PDF block, written even when absent so every answer has the same fields.
    append<quint32>(out, quint32(examination.verdict));
    append<double>(out, examination.size.width());
    append<double>(out, examination.size.height());
    appendBlock(out, examination.drawn);
    append<quint8>(out, examination.svgAsPdf ? 1 : 0);
    appendBlock(out, examination.svgAsPdf.value_or(QByteArray()));
    return out;
}

int serve(int fd)
{
    // Far beyond any extension; the file itself is bounded by what the application reads.
    constexpr quint32 maxHintBytes = 64;
    // 1 GiB, checked before the buffer is allocated.
    constexpr quint64 maxFileBytes = quint64(1) << 30;
    for (;;) {
        quint32 hintSize = 0;
        // Any failure reading the first value counts as the application closing its end and gives
        // status 0; every later short read or oversize length gives 1.
        if (!readValue(fd, hintSize))
            return 0; // the application closed its end
        // Checked before the hint buffer is allocated, so a length above 64 ends the process
        // without allocating.
        if (hintSize > maxHintBytes)
            return 1;
        QByteArray hint(qsizetype(hintSize), Qt::Uninitialized);
        quint64 size = 0;
        if (!readFully(fd, hint.data(), hintSize) || !readValue(fd, size) || size > maxFileBytes)
            return 1;
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (!readFully(fd, bytes.data(), size))
            return 1;
        // A failed write, such as to a peer that has gone, ends the loop with 1.
        if (!writeFully(fd, encodeAnswer(examine(bytes, QString::fromUtf8(hint)))))
            return 1;
    }
}

} // namespace nookly::vectorExamination
