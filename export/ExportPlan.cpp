/*
 * Predicts, for display before anything is written, what an image-set export of a base size will
 * produce: the file names in the writer's order, and the pixel sides and the point title of that
 * size.
 */
#include "export/ExportPlan.h"

#include "library/IconCandidate.h"
#include "platform/Text.h"

#include <cmath>

namespace nookly {

QStringList plannedFiles(const IconCandidate &candidate, const QString &name,
                         ExportOptions::VectorFormat format)
{
    const QString contents = QStringLiteral("Contents.json");
    if (!isVector(candidate.derivation))
        return {name + QLatin1String("@1x.png"), name + QLatin1String("@2x.png"),
                name + QLatin1String("@3x.png"), contents};
    // An SVG file only when SVG is chosen and the candidate holds SVG data; any other vector
    // export plans a PDF.
    const bool svg = format == ExportOptions::VectorFormat::svg && candidate.vectorSVGData.has_value();
    return {name + (svg ? QLatin1String(".svg") : QLatin1String(".pdf")), contents};
}

QString pixelSizesLine(double baseSize)
{
    const auto whole = [](double value) -> qint64 {
        // A NaN or infinite size shows 0 instead of an undefined conversion; 16.7 gives 16, and
        // its double, 33.4, gives 33.
        return std::isfinite(value) ? qint64(std::trunc(value)) : 0;
    };
    return formatKey("export.bitmap.pixelSizes.format", "→ %1$lld/%2$lld/%3$lld px",
                     {whole(baseSize), whole(baseSize + baseSize), whole(baseSize * 3)});
}

QString baseSizeTitle(double baseSize)
{
    // Cut, not rounded: 16.9 is titled "16 pt".
    return QString::number(qint64(std::trunc(baseSize))) + QLatin1String(" pt");
}

} // namespace nookly
