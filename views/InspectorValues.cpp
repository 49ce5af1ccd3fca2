/*
 * Turns inspector values into display text: the slider's point size, the candidate's real size in
 * the menu bar with a note when a wide icon was scaled down, and whether a preset matches the
 * current size. Each function is stateless, and each tolerance below absorbs small floating-point
 * differences.
 */
#include "views/InspectorValues.h"

#include "library/IconCandidate.h"
#include "library/MenuBarIconSize.h"
#include "platform/Saturating.h"
#include "platform/Text.h"

#include <cmath>

namespace nookly {

namespace {

// A size within 0.01 of a preset counts as that preset, so 18.005 still marks the 18 pt preset as
// current.
constexpr double presetTolerance = 0.01;
// The height must fall more than 0.05 pt below the bar before the scaling note appears, so a
// height of 21.97 in a 22 pt bar gets no note.
constexpr double shrinkTolerance = 0.05;

} // namespace

QString pointSizeText(double pointSize)
{
    return QString::number(saturatingTruncate(pointSize)) + QStringLiteral(" pt");
}

QString actualSizeText(const IconCandidate &candidate, double pointSize)
{
    const QSizeF size = menuBarIconSize(candidate, pointSize);
    QString line = formatKey("renderSize.actual.format", "实际约 %lld × %lld pt",
                             {saturatingRound(size.width()), saturatingRound(size.height())});
    // For example, a 22 pt bar with a computed height of 16.5 gets the scaling note in front of
    // the size line.
    if (size.height() < pointSize - shrinkTolerance)
        line = text("宽图已按比例缩放") + QStringLiteral(" · ") + line;
    return line;
}

bool isCurrentPreset(double pointSize, double preset)
{
    return std::abs(pointSize - preset) < presetTolerance;
}

} // namespace nookly
