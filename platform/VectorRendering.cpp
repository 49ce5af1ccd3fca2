#include "platform/VectorRendering.h"

#include "platform/ImageDecoding.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QSvgRenderer>

namespace nookly::vectorrendering {

namespace {

class LoadedPdf {
  public:
    explicit LoadedPdf(const QByteArray &bytes)
    {
        buffer_.setData(bytes);
        if (buffer_.open(QIODevice::ReadOnly))
            document_.load(&buffer_);
    }
    ~LoadedPdf() { document_.close(); }

    bool isReady() const
    {
        return document_.status() == QPdfDocument::Status::Ready && document_.pageCount() > 0;
    }
    QPdfDocument &document() { return document_; }

  private:
    QBuffer buffer_; // outlives the document, which reads it while loaded
    QPdfDocument document_;
};

} // namespace

std::optional<QSizeF> svgPointSize(const QByteArray &svg)
{
    const QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return std::nullopt;
    return QSizeF(renderer.defaultSize());
}

std::optional<QSizeF> pdfPointSize(const QByteArray &pdf)
{
    LoadedPdf loaded(pdf);
    if (!loaded.isReady())
        return std::nullopt;
    const QSizeF size = loaded.document().pagePointSize(0);
    if (!size.isValid())
        return std::nullopt;
    return size;
}

void drawSvg(const QByteArray &svg, QPainter &painter, const QRectF &target)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    painter.save();
    renderer.render(&painter, target);
    painter.restore();
}

QImage renderSvg(const QByteArray &svg, const QSize &pixels)
{
    if (!imagedecoding::fitsAllocationLimit(pixels))
        return {};
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

QImage renderPdf(const QByteArray &pdf, const QSize &pixels)
{
    if (!imagedecoding::fitsAllocationLimit(pixels))
        return {};
    LoadedPdf loaded(pdf);
    if (!loaded.isReady())
        return {};
    QImage image = loaded.document().render(0, pixels);
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace nookly::vectorrendering
