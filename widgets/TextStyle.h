#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace nookly {

// The text styles every window uses, in pixel sizes so that the fixed widths of the sheets and
// columns fit their texts.
enum class TextStyle { title2, title3, headline, body, callout, caption, caption2 };

// The face a window asks for where it sets a text apart: the style's own weight (standard),
// another weight, or the fixed-pitch family for paths, sizes and counts.
enum class Face { standard, medium, semibold, bold, monospaced };

// The application font at the style's size, in `face`.
QFont font(TextStyle style, Face face = Face::standard);

// The one way a widget takes a text style: sets the style's font in `face` on `widget` and,
// when `colour` is valid, its text colour.
void applyTextStyle(QWidget *widget, TextStyle style, const QColor &colour = QColor(),
                    Face face = Face::standard);

// The height of one line of text in `font`, Chinese included: a line with Chinese characters
// takes the fallback font's taller line, so a line sized by the font alone grows with its text.
int lineHeight(const QFont &font);

} // namespace nookly
