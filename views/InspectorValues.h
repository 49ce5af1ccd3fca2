#pragma once

#include <QString>
#include <QtGlobal>

namespace nookly {

struct IconCandidate;

// Whole numbers of stored sizes for display. A stored preference can hold any number, so these
// saturate at the ends of the 64-bit range instead of overflowing, and NaN gives 0.
qint64 saturatingTruncate(double value);
// Rounded half away from zero.
qint64 saturatingRound(double value);

// The slider's value text: the point size truncated toward zero and " pt".
QString pointSizeText(double pointSize);

// How large the candidate really stands in a bar `pointSize` high: "实际约 W × H pt", with
// "宽图已按比例缩放 · " before it when a wide icon comes out noticeably lower than the bar.
QString actualSizeText(const IconCandidate &candidate, double pointSize);

// Whether a preset counts as the current point size.
bool isCurrentPreset(double pointSize, double preset);

} // namespace nookly
