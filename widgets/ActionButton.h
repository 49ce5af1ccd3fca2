#pragma once

#include "widgets/Symbols.h"

#include <QString>

class QColor;
class QToolButton;

namespace nookly {

// A flat tool button with its glyph over a small title, as the library and the batch list put
// above their rows: at least 44 × 34, never narrower than its title, the title as its hover text.
QToolButton *actionButton(const QString &title, Symbol symbol, const QColor &glyphColor);

} // namespace nookly
