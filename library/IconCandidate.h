#pragma once

#include "platform/Image.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace nookly {

// Provenance and kind of a candidate. The raw values are stored texts and never localised.
enum class Derivation { sourceVectorPDF, sourceVectorSVG, sourceRaster, vectorized };

QString rawValue(Derivation derivation);
std::optional<Derivation> derivationFromRawValue(const QString &raw);
bool isVector(Derivation derivation);
// Localised labels.
QString kindLabel(Derivation derivation);
QString badgeText(Derivation derivation);
QString displayLabel(Derivation derivation);

// One loaded icon: an immutable value identified by `id` (there is no other equality).
struct IconCandidate {
    QUuid id;
    QUuid sourceID; // shared by a file's candidate and every candidate derived from it
    QUrl url;       // the source file; a derived candidate carries its source's URL
    QString displayName;
    Derivation derivation = Derivation::sourceRaster;
    Image image;
    std::optional<QByteArray> vectorPDFData;
    std::optional<QByteArray> vectorSVGData;
    std::optional<QSizeF> naturalPixelSize; // pixels of the first bitmap representation

    friend bool operator==(const IconCandidate &a, const IconCandidate &b) { return a.id == b.id; }
};

// Hover text of a library row.
QString helpText(const IconCandidate &candidate);

} // namespace nookly
