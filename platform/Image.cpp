#include "platform/Image.h"

#include "platform/DecoderProcess.h"
#include "platform/DrawingCache.h"
#include "platform/ImageDecoding.h"
#include "platform/RegularFile.h"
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

quint64 nextSerial()
{
    static std::atomic<quint64> serial{0};
    return ++serial;
}

} // namespace

struct Image::Data {
    Data() : serial(nextSerial()) {}
    ~Data() { DrawingCache::shared().forget(serial); }
    Data(const Data &) = delete;
    Data &operator=(const Data &) = delete;

    Kind kind = Kind::Bitmap;
    QSizeF size;
    std::optional<QSize> naturalPixelSize;
    QImage bitmap;     // ARGB32_Premultiplied; bitmaps only
    QByteArray vector; // the source's PDF or SVG bytes, kept unchanged for export
    QByteArray drawn;  // what is drawn: the PDF, or the SVG without outside references
    const quint64 serial;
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

Image Image::fromFile(const QString &path, std::optional<QByteArray> *svgAsPdf)
{
    using vectorexamination::Verdict;
    const std::optional<QByteArray> bytes = readRegularFile(path, imagedecoding::allocationLimitBytes());
    if (!bytes)
        return {};
    const QString hint = QFileInfo(path).suffix().toLower();
    if (!vectorexamination::needsVetting(*bytes, hint))
        return bitmapFromData(*bytes, hint);

    const std::optional<vectorexamination::Examination> examined =
        DecoderProcess::shared().examine(*bytes, hint);
    if (!examined)
        return {}; // the file hung or crashed the decoder, or ran out of its memory
    switch (examined->verdict) {
    case Verdict::rejected:
        return {};
    case Verdict::bitmap:
        return bitmapFromData(*bytes, hint);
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

Image Image::bitmapFromData(const QByteArray &bytes, const QString &formatHint)
{
    if (imagedecoding::sniff(bytes, formatHint) == imagedecoding::Content::Heic)
        return fromBitmap(imagedecoding::decodeHeic(bytes));
    return fromBitmap(imagedecoding::decodeBitmap(bytes, formatHint));
}

Image Image::fromData(const QByteArray &bytes, const QString &formatHint)
{
    using imagedecoding::Content;
    const auto vectorImage = [&bytes](Kind kind) -> Image {
        std::optional<QByteArray> drawn = bytes;
        if (kind == Kind::Svg)
            drawn = svgsanitizer::sanitized(bytes);
        if (!drawn)
            return {};
        const std::optional<QSizeF> size =
            kind == Kind::Pdf ? vectorrendering::pdfPointSize(*drawn) : vectorrendering::svgPointSize(*drawn);
        if (!size)
            return {};
        return fromVetted(kind, *size, bytes, *drawn);
    };

    switch (imagedecoding::sniff(bytes, formatHint)) {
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
    return bitmapFromData(bytes, formatHint);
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
    return d_ ? d_->bitmap : QImage();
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
            imagedecoding::fitsAllocationLimit(pixels)) {
            const QImage drawing = render(pixels);
            if (drawing.isNull())
                return;
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, drawing);
            painter.restore();
            return;
        }
        vectorrendering::drawSvg(d_->drawn, painter, target);
        return;
    }
    case Kind::Bitmap: {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize pixels = roundedPixels(onDevice.size());
        // The paint engine filters bilinearly, which aliases when it shrinks; shrink first.
        const bool shrinks = pixels.width() < d_->bitmap.width() || pixels.height() < d_->bitmap.height();
        if (axisAligned && shrinks && !pixels.isEmpty())
            painter.drawImage(target, render(pixels));
        else
            painter.drawImage(target, d_->bitmap);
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
    if (!imagedecoding::fitsAllocationLimit(pixels)) {
        const double area = double(pixels.width()) * double(pixels.height()) * 4.0;
        const double factor = std::sqrt(double(imagedecoding::allocationLimitBytes()) / area);
        pixels = QSize(std::max(1, int(pixels.width() * factor)), std::max(1, int(pixels.height() * factor)));
    }
    const QImage page = render(pixels);
    if (page.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, page);
    painter.restore();
}

QImage Image::render(const QSize &pixels) const
{
    if (!d_ || pixels.isEmpty() || !imagedecoding::fitsAllocationLimit(pixels))
        return {};
    if (d_->kind == Kind::Bitmap && d_->bitmap.size() == pixels)
        return d_->bitmap;
    const DrawingCache::Key key{d_->serial, pixels, 1.0, std::nullopt};
    if (QImage kept = DrawingCache::shared().find(key); !kept.isNull())
        return kept;
    // Made outside the cache's lock, so threads drawing other images or sizes never wait here.
    QImage made;
    switch (d_->kind) {
    case Kind::Bitmap:
        made = scaledBitmap(d_->bitmap, pixels);
        break;
    case Kind::Pdf:
        made = vectorrendering::renderPdf(d_->drawn, pixels);
        break;
    case Kind::Svg:
        made = vectorrendering::renderSvg(d_->drawn, pixels);
        break;
    }
    DrawingCache::shared().insert(key, made);
    return made;
}

} // namespace nookly
