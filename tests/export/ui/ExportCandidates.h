/*
 * Builds an IconCandidate for export tests with fresh random IDs and real image data for its
 * derivation, so exporters write actual files. Bitmaps get a 64 × 32 black image. A PDF source
 * carries PDF bytes only. SVG sources and vectorized candidates carry both SVG and PDF bytes. The
 * URL lies under /icons/ with an extension chosen by kind.
 */
#pragma once

// Candidates of every kind for the export sheets' tests, with real bytes behind them.

#include "library/IconCandidate.h"
#include "tests/library/IconFiles.h"

#include <QImage>
#include <QUuid>

namespace nookly::test {

// fileName, when given, replaces only the last component of the URL. The display name stays as
// passed.
inline IconCandidate exportCandidate(const QString &displayName, Derivation derivation,
                                     const QString &fileName = {})
{
    IconCandidate c;
    c.id = QUuid::createUuid();
    c.sourceID = QUuid::createUuid();
    c.displayName = displayName;
    c.derivation = derivation;
    switch (derivation) {
    case Derivation::sourceRaster: {
        QImage pixels(64, 32, QImage::Format_ARGB32);
        pixels.fill(Qt::black);
        c.image = Image::fromBitmap(pixels);
        // The natural size matches the 64 × 32 bitmap just drawn.
        c.naturalPixelSize = QSizeF(64, 32);
        c.url = QUrl::fromLocalFile(QStringLiteral("/icons/") +
                                    (fileName.isEmpty() ? displayName + ".png" : fileName));
        break;
    }
    case Derivation::sourceVectorPDF:
        // No SVG bytes are set here, which is why the export sheet offers a PDF source only the
        // PDF format.
        c.vectorPDFData = model::pdfBytes();
        c.image = Image::fromData(*c.vectorPDFData, QStringLiteral("pdf"));
        c.url = QUrl::fromLocalFile(QStringLiteral("/icons/") +
                                    (fileName.isEmpty() ? displayName + ".pdf" : fileName));
        break;
    case Derivation::sourceVectorSVG:
    case Derivation::vectorized:
        c.vectorSVGData = model::svgBytes();
        c.vectorPDFData = model::pdfBytes();
        // These kinds carry both formats, and their preview image is decoded from the SVG.
        c.image = Image::fromData(*c.vectorSVGData, QStringLiteral("svg"));
        c.url = QUrl::fromLocalFile(QStringLiteral("/icons/") +
                                    (fileName.isEmpty() ? displayName + ".svg" : fileName));
        break;
    }
    return c;
}

} // namespace nookly::test
