#include "platform/SvgPdf.h"

#include "platform/Image.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <charconv>
#include <cmath>

namespace nookly::svgPdf {

namespace {

// Beyond this a page size no longer fits the PDF writer's integer points.
constexpr double maxPdfPageSide = 1.0e6;

// Rewrites the one media box of a page that QPdfWriter wrote at a whole size at least as large
// as `size`. The new numbers are written in the same fixed form, so they never take more room,
// and padded with spaces: every byte offset of the file stays valid.
bool setMediaBox(QByteArray &pdf, const QSizeF &size)
{
    const QByteArray key("/MediaBox [");
    const qsizetype start = pdf.indexOf(key);
    if (start < 0 || pdf.indexOf(key, start + 1) >= 0)
        return false;
    const qsizetype from = start + key.size();
    const qsizetype end = pdf.indexOf(']', from);
    if (end < 0)
        return false;

    QByteArray box("0 0");
    for (const double side : {size.width(), size.height()}) {
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, side, std::chars_format::fixed, 6);
        if (written.ec != std::errc())
            return false;
        const QByteArray number(digits, written.ptr - digits);
        if (number.toDouble() <= 0) // too small for six decimals
            return false;
        box += ' ' + number;
    }
    if (box.size() > end - from)
        return false;
    box.append(QByteArray(end - from - box.size(), ' '));
    pdf.replace(from, end - from, box);
    return true;
}

} // namespace

std::optional<QByteArray> onePagePdf(const Image &image)
{
    if (image.isNull())
        return std::nullopt;
    const QSizeF size = image.size();
    const auto usable = [](double side) { return std::isfinite(side) && side > 0 && side <= maxPdfPageSide; };
    if (!usable(size.width()) || !usable(size.height()))
        return std::nullopt;

    // WORKAROUND: Qt 6.4's PDF writer keeps the page in whole points (QPageSize rounds it) and
    // flips its y axis about that rounded height. The page is made at the next whole size up,
    // the drawing moved down by what that added, so that it rests on the page's lower-left
    // corner, and the media box is then cut back to the exact size.
    const QSizeF whole(std::ceil(size.width()), std::ceil(size.height()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    {
        // At 72 dpi one device pixel of the writer is one point. ExactMatch keeps a size near a
        // paper format from snapping to it.
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        const QPageLayout layout(QPageSize(whole, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        if (!layout.isValid() || !writer.setPageLayout(layout))
            return std::nullopt;
        QPainter painter;
        if (!painter.begin(&writer))
            return std::nullopt;
        painter.translate(0, whole.height() - size.height());
        image.draw(painter, QRectF(QPointF(0, 0), size));
        if (!painter.end())
            return std::nullopt;
    }
    buffer.close();
    if (bytes.isEmpty() || !setMediaBox(bytes, size))
        return std::nullopt;
    return bytes;
}

} // namespace nookly::svgPdf

namespace nookly {

std::optional<QByteArray> pdfDataFromSVG(const QByteArray &svg)
{
    return svgPdf::onePagePdf(Image::fromData(svg, QStringLiteral("svg")));
}

} // namespace nookly
