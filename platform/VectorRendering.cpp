#include "platform/VectorRendering.h"

#include "platform/ImageDecoding.h"

#include <QBuffer>
#include <QLocale>
#include <QPainter>
#include <QPdfDocument>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <atomic>
#include <cmath>

namespace nookly::vectorrendering {

namespace {

std::atomic<quint64> parses{0};

class LoadedPdf {
  public:
    explicit LoadedPdf(const QByteArray &bytes)
    {
        ++parses;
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

// A plain length: a number alone or in pixels, which are points here.
std::optional<qreal> plainLength(QStringView text)
{
    text = text.trimmed();
    if (text.endsWith(u"px"))
        text.chop(2);
    bool ok = false;
    const qreal value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// QSvgRenderer rounds the intrinsic size to whole pixels; the root element's own plain width
// and height, or its view box when it gives neither, keep the fractions.
std::optional<QSizeF> exactRootSize(const QByteArray &svg, const QRectF &viewBox)
{
    QXmlStreamReader xml(svg);
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != u"svg")
        return std::nullopt;
    const QXmlStreamAttributes attributes = xml.attributes();
    const bool hasWidth = attributes.hasAttribute(QStringLiteral("width"));
    const bool hasHeight = attributes.hasAttribute(QStringLiteral("height"));
    if (!hasWidth && !hasHeight)
        return viewBox.isValid() ? std::optional(viewBox.size()) : std::nullopt;
    if (!hasWidth || !hasHeight)
        return std::nullopt;
    const std::optional<qreal> width = plainLength(attributes.value(QStringLiteral("width")));
    const std::optional<qreal> height = plainLength(attributes.value(QStringLiteral("height")));
    if (!width || !height)
        return std::nullopt;
    return QSizeF(*width, *height);
}

} // namespace

quint64 parseCount()
{
    return parses.load();
}

std::optional<QSizeF> svgPointSize(const QByteArray &svg)
{
    ++parses;
    const QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return std::nullopt;
    return exactRootSize(svg, renderer.viewBoxF()).value_or(QSizeF(renderer.defaultSize()));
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
    ++parses;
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
    ++parses;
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
