#include "platform/Image.h"

#include "platform/DecodeAllowance.h"
#include "platform/DecoderPool.h"
#include "platform/DrawingCache.h"
#include "platform/IconFileLimits.h"
#include "platform/ImageDecoding.h"
#include "platform/RefusedFiles.h"
#include "platform/RegularFile.h"
#include "platform/ScreenDrawings.h"
#include "platform/SvgSanitizer.h"
#include "platform/VectorExamination.h"
#include "platform/VectorRendering.h"

#include <QFileInfo>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <QPaintEngine>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace nookly {

namespace {

// Shared by every thread that reads icon files.
DecodeAllowance &fileBytesInFlight()
{
    static DecodeAllowance allowance(iconBytesInFlight);
    return allowance;
}

// A decoder's working memory for a file, beyond what it holds idle: a little to open and draw
// any icon, and some per byte of SVG or PDF text (parsed, an SVG of 100,000 shapes takes about
// sixteen times its text). It is all the file may take there: a PDF whose page tree fans out
// without end runs out of it and is refused, the same on any machine.
constexpr qint64 minVettingBytes = qint64(8) << 20;
constexpr qint64 vettingBytesPerByte = 16;
// An SVG's embedded bitmaps (svgSanitizer::maxEmbeddedPixels), decoded to draw it and written
// again into its PDF.
constexpr qint64 embeddedBitmapBytes = 3 * 4 * svgSanitizer::maxEmbeddedPixels;
// Qt's PDF writer, which makes an SVG's PDF, maps a buffer of this size that it never fills:
// address space the decoder needs, not memory.
constexpr qint64 pdfWriterBufferBytes = qint64(33) << 20;

quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

} // namespace

// The file a bitmap was read from, to read it again: the same file only (FileIdentity).
struct Image::FileSource {
    QString path;
    FileIdentity identity;
    QString formatHint;
};

struct Image::Data {
    Data() : serial(nextSerial()) {}
    ~Data()
    {
        DrawingCache::shared().forget(serial);
        if (file)
            DrawingCache::decodedPictures().forget(serial);
    }
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;

    Kind kind = Kind::Bitmap;
    QSizeF size;
    std::optional<QSize> naturalPixelSize;
    // Bitmaps read from a file keep their picture (of `pictureSize`) in the decoded pictures'
    // budget and read the file again when it was dropped there; other bitmaps keep it here.
    std::optional<FileSource> file;
    QSize pictureSize;
    QImage bitmap;     // ARGB32_Premultiplied; bitmaps not read from a file
    QByteArray vector; // the source's PDF or SVG bytes, kept unchanged for export
    QByteArray drawn;  // what is drawn: the PDF, or the SVG without outside references
    const quint64 serial;
    // Set once the file was found changed or gone: it is not read again.
    mutable std::atomic<bool> fileLost{false};
};

namespace {

QSize roundedPixels(const QSizeF &size)
{
    // Clamped so that an absurd zoom cannot overflow the conversion.
    const auto side = [](double v) { return int(std::lround(std::clamp(v, 0.0, double(1 << 30)))); };
    return QSize(side(size.width()), side(size.height()));
}

// Smooth scaling in Qt averages every source pixel a destination pixel covers when it
// shrinks, so fine detail turns into its mean colour instead of aliasing.
QImage scaledBitmap(const QImage &bitmap, const QSize &pixels)
{
    if (bitmap.size() == pixels)
        return bitmap;
    return bitmap.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

Image Image::fromFile(const QString &path, std::optional<QByteArray> *svgAsPdf, const Vetting &vetting)
{
    using vectorExamination::Verdict;
    // A file refused earlier in this load is not read, let alone vetted, again; nor is a file
    // beyond the size of any icon, judged by its size (a sparse one holds nothing on disk).
    const std::optional<FileIdentity> seen = regularFileIdentity(path);
    if (!seen || (vetting.refused && vetting.refused->contains(*seen)) || seen->size > maxIconFileBytes)
        return {};
    FileSource file{path, *seen, QFileInfo(path).suffix().toLower()};
    // Held while the bytes live: read, vetted, decoded.
    const DecodeAllowance::Grant inFlight(fileBytesInFlight(), seen->size);
    const std::optional<QByteArray> bytes = readRegularFile(path, maxIconFileBytes, &file.identity);
    if (!bytes)
        return {};
    const QString &hint = file.formatHint;
    if (!vectorExamination::needsVetting(*bytes, hint))
        return bitmapFromData(*bytes, hint, file);

    const auto examine = [&]() -> std::optional<vectorExamination::Examination> {
        // What the decoder will hold while it parses is reserved beside the bitmap decodes, so
        // the decoders and the loading threads together hold a bounded amount; a gzip stream
        // that unpacks beyond what a decoder may parse is refused here, by counting.
        const std::optional<qint64> text = svgSanitizer::unpackedSize(*bytes);
        if (!text)
            return vectorExamination::Examination{};
        const bool svg = imageDecoding::sniff(*bytes, hint) == imageDecoding::Content::Svg || hint == u"svg";
        // A "data:" spelled otherwise (by character references) finds less room, and is refused.
        const bool mayEmbed = svg && (bytes->startsWith("\x1F\x8B") || bytes->toLower().contains("data:"));
        const qint64 working =
            minVettingBytes + vettingBytesPerByte * *text + (mayEmbed ? embeddedBitmapBytes : 0);
        const DecodeAllowance::Grant parsing(DecodeAllowance::shared(), working);
        return DecoderPool::shared().examine(*bytes, hint, vetting.cancelled,
                                             quint64(working + (svg ? pdfWriterBufferBytes : 0)));
    };
    const std::optional<vectorExamination::Examination> examined =
        vetting.refused ? vetting.refused->vet(file.identity, examine) : examine();
    if (!examined)
        return {}; // no decoder could be started: nothing is known about the file
    switch (examined->verdict) {
    case Verdict::rejected:
        // It did not draw, or it crashed the decoder, ran out of its memory or (twice) past its
        // processor time.
        return {};
    case Verdict::bitmap:
        return bitmapFromData(*bytes, hint, file);
    case Verdict::pdf:
        return fromVetted(Kind::Pdf, examined->size, *bytes, *bytes);
    case Verdict::svg:
        if (svgAsPdf)
            *svgAsPdf = examined->svgAsPdf;
        return fromVetted(Kind::Svg, examined->size, *bytes, examined->drawn);
    }
    return {};
}

Image Image::fromVetted(Kind kind, const QSizeF &size, const QByteArray &source, const QByteArray &drawn)
{
    if (kind == Kind::Bitmap)
        return {};
    auto data = std::make_shared<Data>();
    data->kind = kind;
    data->size = size;
    data->vector = source;
    data->drawn = drawn;
    Image image;
    image.d_ = std::move(data);
    return image;
}

namespace {

imageDecoding::Decoded decodedBitmap(const QByteArray &bytes, const QString &formatHint, int maxSide)
{
    if (imageDecoding::sniff(bytes, formatHint) == imageDecoding::Content::Heic)
        return imageDecoding::decodeHeic(bytes, maxSide);
    return imageDecoding::decodeBitmap(bytes, formatHint, maxSide);
}

// The file again, when it is still the one that was read; a null picture otherwise.
QImage redecoded(const QString &path, const FileIdentity &identity, const QString &formatHint, int maxSide)
{
    if (regularFileIdentity(path) != identity)
        return {};
    // Not counted with the files being loaded: the window's thread may be the one drawing, and
    // it never waits behind a load.
    FileIdentity read;
    const std::optional<QByteArray> bytes = readRegularFile(path, maxIconFileBytes, &read);
    if (!bytes || read != identity)
        return {};
    return decodedBitmap(*bytes, formatHint, maxSide).picture;
}

DrawingCache::Key pictureKey(quint64 serial, const QSize &size)
{
    return DrawingCache::Key{serial, size, 1.0, std::nullopt};
}

} // namespace

Image Image::bitmapFromData(const QByteArray &bytes, const QString &formatHint,
                            const std::optional<FileSource> &file)
{
    imageDecoding::Decoded decoded = decodedBitmap(bytes, formatHint, imageDecoding::maxDecodedSide);
    if (decoded.picture.isNull())
        return {};
    auto data = std::make_shared<Data>();
    data->kind = Kind::Bitmap;
    data->size = QSizeF(decoded.natural);
    data->naturalPixelSize = decoded.natural;
    data->pictureSize = decoded.picture.size();
    data->file = file;
    if (file)
        DrawingCache::decodedPictures().insert(pictureKey(data->serial, data->pictureSize), decoded.picture);
    else
        data->bitmap = std::move(decoded.picture);
    Image image;
    image.d_ = std::move(data);
    return image;
}

Image Image::fromData(const QByteArray &bytes, const QString &formatHint)
{
    using imageDecoding::Content;
    const auto vectorImage = [&bytes](Kind kind) -> Image {
        std::optional<QByteArray> drawn = bytes;
        if (kind == Kind::Svg)
            drawn = svgSanitizer::sanitized(bytes);
        if (!drawn)
            return {};
        const std::optional<QSizeF> size =
            kind == Kind::Pdf ? vectorRendering::pdfPointSize(*drawn) : vectorRendering::svgPointSize(*drawn);
        if (!size)
            return {};
        return fromVetted(kind, *size, bytes, *drawn);
    };

    switch (imageDecoding::sniff(bytes, formatHint)) {
    case Content::Pdf:
        // "%PDF-" may also stand in the text of another file; the other readers are tried then.
        if (Image pdf = vectorImage(Kind::Pdf); !pdf.isNull())
            return pdf;
        break;
    case Content::Svg:
        return vectorImage(Kind::Svg);
    case Content::Heic:
    case Content::Other:
        break;
    }
    // An SVG whose root element comes after a long preamble is not recognised by its start. It
    // is tried as a vector source before the bitmap readers, whose SVG plug-in would rasterise it.
    if (formatHint == u"svg") {
        if (Image svg = vectorImage(Kind::Svg); !svg.isNull())
            return svg;
    }
    return bitmapFromData(bytes, formatHint, std::nullopt);
}

Image Image::fromBitmap(const QImage &bitmap)
{
    if (bitmap.isNull())
        return {};
    auto data = std::make_shared<Data>();
    data->kind = Kind::Bitmap;
    data->bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->bitmap.setDevicePixelRatio(1.0);
    data->size = QSizeF(data->bitmap.size());
    data->naturalPixelSize = data->bitmap.size();
    data->pictureSize = data->bitmap.size();
    Image image;
    image.d_ = std::move(data);
    return image;
}

Image::Kind Image::kind() const
{
    return d_ ? d_->kind : Kind::Bitmap;
}

QSizeF Image::size() const
{
    return d_ ? d_->size : QSizeF(0, 0);
}

std::optional<QSize> Image::naturalPixelSize() const
{
    return d_ ? d_->naturalPixelSize : std::nullopt;
}

QImage Image::bitmap() const
{
    return picture();
}

QImage Image::picture() const
{
    if (!d_ || d_->kind != Kind::Bitmap)
        return {};
    if (!d_->file)
        return d_->bitmap;
    const DrawingCache::Key key = pictureKey(d_->serial, d_->pictureSize);
    if (QImage kept = DrawingCache::decodedPictures().find(key); !kept.isNull())
        return kept;
    if (d_->fileLost)
        return {};
    // Dropped from the budget by the pictures of other files: read again, at the same size.
    QImage again =
        redecoded(d_->file->path, d_->file->identity, d_->file->formatHint, imageDecoding::maxDecodedSide);
    if (again.size() != d_->pictureSize) {
        d_->fileLost = true;
        return {};
    }
    DrawingCache::decodedPictures().insert(key, again);
    return again;
}

Image Image::withDetailFor(int longSide) const
{
    if (!d_ || d_->kind != Kind::Bitmap || !d_->file || !d_->naturalPixelSize)
        return *this;
    const int natural = std::max(d_->naturalPixelSize->width(), d_->naturalPixelSize->height());
    const int wanted = std::min(longSide, natural);
    if (wanted <= std::max(d_->pictureSize.width(), d_->pictureSize.height()))
        return *this;
    QImage sharper = redecoded(d_->file->path, d_->file->identity, d_->file->formatHint, wanted);
    if (sharper.isNull())
        return *this;
    return withPicture(std::move(sharper));
}

Image Image::held() const
{
    if (!d_ || d_->kind != Kind::Bitmap || !d_->file)
        return *this;
    QImage kept = picture();
    if (kept.isNull())
        return {};
    return withPicture(std::move(kept));
}

Image Image::withPicture(QImage picture) const
{
    auto data = std::make_shared<Data>();
    data->kind = Kind::Bitmap;
    data->size = d_->size;
    data->naturalPixelSize = d_->naturalPixelSize;
    data->pictureSize = picture.size();
    data->bitmap = std::move(picture);
    Image image;
    image.d_ = std::move(data);
    return image;
}

QByteArray Image::vectorData() const
{
    return d_ ? d_->vector : QByteArray();
}

QByteArray Image::drawnData() const
{
    return d_ ? d_->drawn : QByteArray();
}

quint64 Image::cacheKey() const
{
    return d_ ? d_->serial : 0;
}

void Image::draw(QPainter &painter, const QRectF &target) const
{
    if (!d_ || target.isEmpty())
        return;
    const QTransform &toDevice = painter.deviceTransform();
    const bool axisAligned = toDevice.type() <= QTransform::TxScale;
    const QRectF onDevice = toDevice.mapRect(target);

    switch (d_->kind) {
    case Kind::Svg: {
        // On pixels a finished drawing is reused; on a vector device (a PDF made of the SVG)
        // the SVG stays vectors.
        const QPaintEngine *engine = painter.paintEngine();
        const QSize pixels = roundedPixels(onDevice.size());
        if (axisAligned && engine && engine->type() == QPaintEngine::Raster &&
            imageDecoding::fitsAllocationLimit(pixels)) {
            const QImage drawing = screenDrawing(painter.device(), pixels);
            if (drawing.isNull())
                return;
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, drawing);
            painter.restore();
            return;
        }
        vectorRendering::drawSvg(d_->drawn, painter, target);
        return;
    }
    case Kind::Bitmap: {
        const QSize pixels = roundedPixels(onDevice.size());
        // The paint engine filters bilinearly, which aliases when it shrinks; shrink first.
        const bool shrinks =
            pixels.width() < d_->pictureSize.width() || pixels.height() < d_->pictureSize.height();
        const QImage drawing =
            axisAligned && shrinks && !pixels.isEmpty() ? screenDrawing(painter.device(), pixels) : picture();
        if (drawing.isNull())
            return;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, drawing);
        painter.restore();
        return;
    }
    case Kind::Pdf:
        break;
    }

    // A PDF page is rasterised at the device's resolution. WORKAROUND: Qt 6.4 misplaces the
    // part that QPdfDocumentRenderOptions::setScaledClipRect asks for (by a fraction of a pixel
    // per pixel of offset), so a page too large to rasterise whole within the allocation limit
    // is drawn from the largest rendering the limit allows, scaled up.
    QSize pixels = roundedPixels(onDevice.size());
    if (pixels.isEmpty())
        return;
    if (!imageDecoding::fitsAllocationLimit(pixels)) {
        const double area = double(pixels.width()) * double(pixels.height()) * 4.0;
        const double factor = std::sqrt(double(imageDecoding::allocationLimitBytes()) / area);
        pixels = QSize(std::max(1, int(pixels.width() * factor)), std::max(1, int(pixels.height() * factor)));
    }
    const QImage page = screenDrawing(painter.device(), pixels);
    if (page.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, page);
    painter.restore();
}

QImage Image::screenDrawing(const QPaintDevice *device, const QSize &pixels) const
{
    if (!d_ || !ScreenDrawings::takes(device, pixels))
        return render(pixels);
    const DrawingCache::Key key{d_->serial, pixels, 1.0, std::nullopt};
    if (QImage kept = DrawingCache::shared().find(key); !kept.isNull())
        return kept;
    // A bitmap whose picture is at hand only needs scaling. One whose picture the pictures of
    // other files pushed out of the budget is read and decoded again: 90 ms for the status
    // item's icons after a folder of 3,000 files.
    if (d_->kind == Kind::Bitmap &&
        (!d_->file || d_->fileLost ||
         !DrawingCache::decodedPictures().find(pictureKey(d_->serial, d_->pictureSize)).isNull()))
        return render(pixels);
    return ScreenDrawings::shared().request(key, [image = *this, pixels] { return image.render(pixels); });
}

QImage Image::render(const QSize &pixels) const
{
    if (!d_ || pixels.isEmpty() || !imageDecoding::fitsAllocationLimit(pixels))
        return {};
    if (d_->kind == Kind::Bitmap && d_->pictureSize == pixels)
        return picture();
    const DrawingCache::Key key{d_->serial, pixels, 1.0, std::nullopt};
    if (QImage kept = DrawingCache::shared().find(key); !kept.isNull())
        return kept;
    // Made outside the cache's lock, so threads drawing other images or sizes never wait here.
    QImage made;
    switch (d_->kind) {
    case Kind::Bitmap: {
        const QImage source = picture();
        if (source.isNull())
            return {};
        made = scaledBitmap(source, pixels);
        break;
    }
    case Kind::Pdf:
        made = vectorRendering::renderPdf(d_->drawn, pixels);
        break;
    case Kind::Svg:
        made = vectorRendering::renderSvg(d_->drawn, pixels);
        break;
    }
    DrawingCache::shared().insert(key, made);
    return made;
}

} // namespace nookly
