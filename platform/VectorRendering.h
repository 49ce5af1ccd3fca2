#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

class QPainter;

// Reading and drawing the vector sources of Image. Every call parses the bytes into a renderer
// of its own, so calls from several threads never share one.
namespace nookly::vectorRendering {

// How many times this process has parsed vector bytes into a renderer: for checks that a
// repaint reuses drawings instead of parsing again.
quint64 parseCount();

// The intrinsic size of an SVG in points; none when it does not parse.
std::optional<QSizeF> svgPointSize(const QByteArray &svg);
// The media box of a PDF's first page in points; none when it does not load or has no page.
std::optional<QSizeF> pdfPointSize(const QByteArray &pdf);

// Draws the SVG stretched into `target`, as vectors on the painter's own device.
void drawSvg(const QByteArray &svg, QPainter &painter, const QRectF &target);
// The SVG stretched over a transparent ARGB32_Premultiplied bitmap of `pixels`.
QImage renderSvg(const QByteArray &svg, const QSize &pixels);
// The first page of a PDF stretched over `pixels`, transparent where the page draws nothing.
QImage renderPdf(const QByteArray &pdf, const QSize &pixels);

} // namespace nookly::vectorRendering
