#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// QtPdf, reached through the PDF module (platform/PdfModule.h) that is opened at the first call.
// Safe from any thread: every call loads the document afresh.
namespace nookly::pdfRendering {

// The media box of a PDF's first page in points; none when it does not load, has no page, or
// the module is missing.
std::optional<QSizeF> firstPagePointSize(const QByteArray &pdf);

// The first page stretched over `pixels`, in QtPdf's own format; null on any failure.
QImage renderFirstPage(const QByteArray &pdf, const QSize &pixels);

// Where the module is looked for (helperFilePath).
QString modulePath();

} // namespace nookly::pdfRendering
