#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

// Icon files made by the tests themselves, so every fixture is small and its content known.
namespace nookly::test {

// A 24 × 16 picture: opaque red on the left half, opaque blue on the right.
QImage twoColorPicture();

// `picture` encoded by Qt's writer for `format` ("png", "jpg", "bmp", "tiff", "webp", "ico").
QByteArray encoded(const QImage &picture, const char *format);
// A GIF of `picture` (opaque colours, at most 256 of them), which Qt cannot write itself.
QByteArray gifOf(const QImage &picture);
// An ICO whose directory lists PNG-compressed entries of these sizes, in this order.
QByteArray icoWithSizes(std::initializer_list<int> sides);
// A HEIC of `picture` when libheif has an HEVC encoder here; none otherwise.
std::optional<QByteArray> heicOf(const QImage &picture);
// A one-page PDF of `points`, its left half filled black, the rest left blank.
QByteArray pdfWithLeftHalfBlack(const QSizeF &points);
// An SVG of `points` with the same drawing.
QByteArray svgWithLeftHalfBlack(const QSizeF &points);
// A PNG header (signature and IHDR chunk with a valid checksum) declaring `pixels`, then IEND.
QByteArray pngHeaderDeclaring(const QSize &pixels);

// Writes `bytes` into `path`; false on failure.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace nookly::test
