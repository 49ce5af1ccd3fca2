/*
 * Breaks text into lines with a QTextLayout at a fixed width and returns each line's text, with
 * the spaces at its ends trimmed.
 */
#include "platform/TextLines.h"

#include <QTextLayout>

namespace nookly {

QStringList wrappedLines(const QString &text, const QFont &font, int width, QTextOption::WrapMode wrap)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The layout picks where this line ends only once it has its width, so textStart and
        // textLength are read after this.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace nookly
