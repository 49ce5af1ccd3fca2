#include "views/InspectorValues.h"

#include "app/IconCandidate.h"
#include "app/MenuBarIconSize.h"
#include "platform/Text.h"

#include <cmath>
#include <limits>

namespace nookly {

namespace {

constexpr double presetTolerance = 0.01;
constexpr double shrinkTolerance = 0.05;
// 2^63, the first double beyond the 64-bit range.
constexpr double beyondRange = 9223372036854775808.0;

qint64 saturate(double whole)
{
    if (std::isnan(whole))
        return 0;
    if (whole >= beyondRange)
        return std::numeric_limits<qint64>::max();
    if (whole < -beyondRange)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(whole);
}

} // namespace

qint64 saturatingTruncate(double value)
{
    return saturate(std::trunc(value));
}

qint64 saturatingRound(double value)
{
    return saturate(std::round(value));
}

QString pointSizeText(double pointSize)
{
    return QString::number(saturatingTruncate(pointSize)) + QStringLiteral(" pt");
}

QString actualSizeText(const IconCandidate &candidate, double pointSize)
{
    const QSizeF size = menuBarIconSize(candidate, pointSize);
    QString line = formatKey("renderSize.actual.format", "实际约 %lld × %lld pt",
                             {saturatingRound(size.width()), saturatingRound(size.height())});
    if (size.height() < pointSize - shrinkTolerance)
        line = text("宽图已按比例缩放") + QStringLiteral(" · ") + line;
    return line;
}

bool isCurrentPreset(double pointSize, double preset)
{
    return std::abs(pointSize - preset) < presetTolerance;
}

} // namespace nookly
