/*
 * Maps each Derivation to the text it is stored under and back again, and to the localised labels
 * the library shows. isVector counts every derivation except sourceRaster as vector, so vectorized
 * candidates count as vector too.
 */
#include "library/IconCandidate.h"

#include "platform/Text.h"

namespace nookly {

QString rawValue(Derivation derivation)
{
    switch (derivation) {
    case Derivation::sourceVectorPDF:
        return QStringLiteral("源·矢量PDF");
    case Derivation::sourceVectorSVG:
        return QStringLiteral("源·矢量SVG");
    case Derivation::sourceRaster:
        return QStringLiteral("源·位图");
    case Derivation::vectorized:
        return QStringLiteral("已矢量化");
    }
    // Reached only for a value outside the enum, such as one cast from an integer. That empty text
    // matches no derivation in derivationFromRawValue.
    return {};
}

// Calls rawValue on each of the four values in turn. A text that rawValue did not write, or one
// that differs from it in any character, gives nullopt.
std::optional<Derivation> derivationFromRawValue(const QString &raw)
{
    for (Derivation d : {Derivation::sourceVectorPDF, Derivation::sourceVectorSVG, Derivation::sourceRaster,
                         Derivation::vectorized}) {
        if (rawValue(d) == raw)
            return d;
    }
    return std::nullopt;
}

bool isVector(Derivation derivation)
{
    return derivation != Derivation::sourceRaster;
}

QString kindLabel(Derivation derivation)
{
    return isVector(derivation) ? text("矢量") : text("位图");
}

QString badgeText(Derivation derivation)
{
    switch (derivation) {
    case Derivation::sourceVectorPDF:
        return text("源 PDF");
    case Derivation::sourceVectorSVG:
        return text("源 SVG");
    case Derivation::sourceRaster:
        // Every bitmap source, whatever its file type.
        return text("源 PNG");
    case Derivation::vectorized:
        return text("已矢量化");
    }
    return {};
}

QString displayLabel(Derivation derivation)
{
    switch (derivation) {
    case Derivation::sourceVectorPDF:
        return text("源·矢量PDF");
    case Derivation::sourceVectorSVG:
        return text("源·矢量SVG");
    case Derivation::sourceRaster:
        return text("源·位图");
    case Derivation::vectorized:
        return text("已矢量化");
    }
    return {};
}

QString helpText(const IconCandidate &candidate)
{
    // A source candidate shows its name alone. Only a vectorized one gets its label appended after
    // a middle dot.
    if (candidate.derivation != Derivation::vectorized)
        return candidate.displayName;
    return candidate.displayName + QStringLiteral(" \u00B7 ") + displayLabel(candidate.derivation);
}

} // namespace nookly
