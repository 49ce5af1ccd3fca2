#include "platform/VectorRendering.h"

#include "platform/ImageDecoding.h"
#include "platform/PdfRendering.h"

#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <atomic>
#include <cmath>

namespace nookly::vectorRendering {

namespace {

std::atomic<quint64> parses{0};

// A length in points: a number alone or in pixels (one pixel is one point here), or in an
// absolute unit converted exactly (1in = 72pt, 1pc = 12pt, 1cm = 10mm = 72/2.54 pt). None for
// relative units (%, em, ex), which have nothing to be relative to at the root.
std::optional<qreal> lengthInPoints(QStringView text)
{
    struct Unit {
        const char16_t *suffix;
        qreal points;
    };
    static constexpr Unit units[] = {
        {u"px", 1.0}, {u"pt", 1.0}, {u"pc", 12.0}, {u"in", 72.0}, {u"mm", 72.0 / 25.4}, {u"cm", 72.0 / 2.54},
    };
    text = text.trimmed();
    qreal factor = 1.0;
    for (const Unit &unit : units) {
        if (text.endsWith(QStringView(unit.suffix), Qt::CaseInsensitive)) {
            text.chop(2);
            factor = unit.points;
            break;
        }
    }
    bool ok = false;
    const qreal value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value < 0 || !std::isfinite(value * factor))
        return std::nullopt;
    return value * factor;
}

// QSvgRenderer rounds the intrinsic size to whole pixels and takes an inch as 90 pixels; the
// root element's own width and height, or its view box when it gives neither, keep the
// fractions.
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
    const std::optional<qreal> width = lengthInPoints(attributes.value(QStringLiteral("width")));
    const std::optional<qreal> height = lengthInPoints(attributes.value(QStringLiteral("height")));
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
    ++parses;
    return pdfRendering::firstPagePointSize(pdf);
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
    if (!imageDecoding::fitsAllocationLimit(pixels))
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
    if (!imageDecoding::fitsAllocationLimit(pixels))
        return {};
    ++parses;
    QImage image = pdfRendering::renderFirstPage(pdf, pixels);
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace nookly::vectorRendering
