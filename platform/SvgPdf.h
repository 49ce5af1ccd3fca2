#pragma once

#include <QByteArray>

#include <optional>

namespace nookly {
class Image;
}

namespace nookly::svgPdf {

// A one-page PDF whose page is the image's size in points, the image drawn over it as vectors;
// none on any failure (null image, a side that is not a positive finite number or too large
// for the PDF writer).
std::optional<QByteArray> onePagePdf(const Image &image);

} // namespace nookly::svgPdf

namespace nookly {

// A one-page PDF whose page is the SVG's size in points; none on any failure.
std::optional<QByteArray> pdfDataFromSVG(const QByteArray &svg);

} // namespace nookly
