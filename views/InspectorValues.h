#pragma once

#include <QString>

namespace nookly {

struct IconCandidate;

// The slider's value text: the point size truncated toward zero and " pt".
QString pointSizeText(double pointSize);

// How large the candidate really stands in a bar `pointSize` high: "实际约 W × H pt", with
// "宽图已按比例缩放 · " before it when a wide icon comes out noticeably lower than the bar.
QString actualSizeText(const IconCandidate &candidate, double pointSize);

// Whether a preset counts as the current point size.
bool isCurrentPreset(double pointSize, double preset);

} // namespace nookly
