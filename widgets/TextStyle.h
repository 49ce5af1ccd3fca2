#pragma once

#include <QFont>

class QColor;
class QWidget;

namespace nookly {

// The text styles every window uses, in pixel sizes so that the fixed widths of the sheets and
// columns fit their texts.
enum class TextStyle { title2, title3, headline, body, callout, caption, caption2 };

// The application font at the style's size and weight.
QFont font(TextStyle style);

// Sets the style's font on `widget` and, when `colour` is valid, its text colour.
void applyTextStyle(QWidget *widget, TextStyle style);
void applyTextStyle(QWidget *widget, TextStyle style, const QColor &colour);

} // namespace nookly
