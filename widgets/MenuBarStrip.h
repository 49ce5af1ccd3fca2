#pragma once

#include "library/PreviewSettings.h"
#include "platform/Palette.h"

#include <QColor>
#include <QPixmap>
#include <QSizeF>

class QPainter;
class QRectF;
class QString;

namespace nookly {

struct IconCandidate;

// What the two mock menu bars share: the strip, its labels and the icons on it.

inline constexpr int kMockBarHeight = 24;

// The strip's colour: a light bar's near-white, a dark bar's black.
QColor menuBarStripColor(ColorScheme scheme);

// An icon as the bar shows it: its menu-bar size at the settings' height (a stored height out of
// range drawn as the status item draws it), template-tinted with the scheme's primary colour
// when the settings say so.
QSizeF mockIconSize(const IconCandidate &candidate, const PreviewSettings &settings);
QPixmap mockIconPixmap(const IconCandidate &candidate, const PreviewSettings &settings, ColorScheme scheme,
                       double devicePixelRatio);

// A caption in the strip's corner (`alignment` leading or trailing, always top), padded 6 and
// 2 points, in the scheme's secondary colour.
void paintStripLabel(QPainter &painter, const QRectF &strip, const QString &text, Qt::Alignment alignment,
                     ColorScheme scheme);

} // namespace nookly
