#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

// What the PDF module (platform/pdf/, built as nookly-pdf.so) hands the platform layer. The
// module holds QtPdf, which only PDF sources need; it is opened at the first PDF instead of being
// linked, since linking it slowed every start. The module is built with the application, by the
// same compiler against the same Qt, so Qt values cross the boundary as they are.
namespace nookly {

struct PdfModule {
    // Raised whenever this struct changes, so a module left from another build is refused.
    static constexpr int currentVersion = 1;
    int version;
    // The media box of the first page in points; an invalid size when the bytes do not load or
    // hold no page.
    QSizeF (*firstPagePointSize)(const QByteArray &pdf);
    // The first page stretched over `pixels`, transparent where the page draws nothing; null
    // when the bytes do not load or the page does not render.
    QImage (*renderFirstPage)(const QByteArray &pdf, const QSize &pixels);
};

// The one symbol the module exports, an extern "C" function of this type.
using PdfModuleEntry = const PdfModule *(*)();
inline constexpr char pdfModuleEntryName[] = "nookly_pdf_module";
inline constexpr char pdfModuleFileName[] = "nookly-pdf.so";

} // namespace nookly
