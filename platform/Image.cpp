#include "platform/Image.h"

#include "platform/ImageDecoding.h"
#include "platform/RegularFile.h"
#include "platform/VectorRendering.h"

#include <QFileInfo>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace nookly {

struct Image::Data {
    Kind kind = Kind::Bitmap;
    QSizeF size;
    std::optional<QSize> naturalPixelSize;
    QImage bitmap;     // ARGB32_Premultiplied; bitmaps only
    QByteArray vector; // PDF or SVG bytes; vector sources only

    // The latest renderings of a PDF page or a shrunk bitmap, most recent first: loading a PDF
    // takes milliseconds, and one image is drawn at the same few sizes again and again (the
    // bar, the mock bars, the inspector). Kept small, so a deep zoom is never held on to.
    static constexpr size_t keptRenders = 4;
    static constexpr qsizetype keptBytesEach = 4 * 1024 * 1024;
    mutable std::mutex renderMutex;
    mutable std::vector<QImage> recentRenders;

    QImage recent(const QSize &pixels) const
    {
        const std::lock_guard lock(renderMutex);
        const auto found = std::find_if(recentRenders.begin(), recentRenders.end(),
                                        [&](const QImage &r) { return r.size() == pixels; });
        if (found == recentRenders.end())
            return {};
        std::rotate(recentRenders.begin(), found, found + 1);
        return recentRenders.front();
    }

    void remember(const QImage &rendered) const
    {
        if (rendered.isNull() || rendered.sizeInBytes() > keptBytesEach)
            return;
        const std::lock_guard lock(renderMutex);
        recentRenders.insert(recentRenders.begin(), rendered);
        if (recentRenders.size() > keptRenders)
            recentRenders.pop_back();
    }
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

Image Image::fromFile(const QString &path)
{
    const std::optional<QByteArray> bytes = readRegularFile(path, imagedecoding::allocationLimitBytes());
    if (!bytes)
        return {};
    return fromData(*bytes, QFileInfo(path).suffix().toLower());
}

Image Image::fromData(const QByteArray &bytes, const QString &formatHint)
{
    using imagedecoding::Content;
    const auto vectorImage = [&bytes](Kind kind) -> Image {
        const std::optional<QSizeF> size =
            kind == Kind::Pdf ? vectorrendering::pdfPointSize(bytes) : vectorrendering::svgPointSize(bytes);
        if (!size)
            return {};
        auto data = std::make_shared<Data>();
        data->kind = kind;
        data->size = *size;
        data->vector = bytes;
        Image image;
        image.d_ = std::move(data);
        return image;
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
        return fromBitmap(imagedecoding::decodeHeic(bytes));
    case Content::Other:
        break;
    }
    // An SVG whose root element comes after a long preamble is not recognised by its start. It
    // is tried as a vector source before the bitmap readers, whose SVG plug-in would rasterise it.
    if (formatHint == u"svg") {
        if (Image svg = vectorImage(Kind::Svg); !svg.isNull())
            return svg;
    }
    return fromBitmap(imagedecoding::decodeBitmap(bytes, formatHint));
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

void Image::draw(QPainter &painter, const QRectF &target) const
{
    if (!d_ || target.isEmpty())
        return;
    const QTransform &toDevice = painter.deviceTransform();
    const bool axisAligned = toDevice.type() <= QTransform::TxScale;
    const QRectF onDevice = toDevice.mapRect(target);

    switch (d_->kind) {
    case Kind::Svg:
        vectorrendering::drawSvg(d_->vector, painter, target);
        return;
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
    if (d_->kind == Kind::Svg)
        return vectorrendering::renderSvg(d_->vector, pixels);
    if (d_->kind == Kind::Bitmap && d_->bitmap.size() == pixels)
        return d_->bitmap;
    if (QImage kept = d_->recent(pixels); !kept.isNull())
        return kept;
    // Made outside the lock, so threads drawing other images or sizes never wait here.
    QImage made = d_->kind == Kind::Bitmap ? scaledBitmap(d_->bitmap, pixels)
                                           : vectorrendering::renderPdf(d_->vector, pixels);
    d_->remember(made);
    return made;
}

} // namespace nookly
