#include "platform/ui/MessageBoxAlerts.h"

#include "platform/TextLines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QTextOption>

#include <algorithm>

namespace nookly {

namespace {

// Wider than this an alert gets unwieldy; longer texts take more lines.
constexpr int kWidestText = 600;

// How many lines `text` takes at `width` pixels, wrapped at word boundaries as a label wraps it
// (and anywhere in a script without spaces).
int linesAt(const QString &text, const QFont &font, int width)
{
    return int(wrappedLines(text, font, width, QTextOption::WordWrap).size());
}

// The narrowest width at which `label` reads well: a text without spaces (Chinese) on one line,
// as the layout knows no word boundaries in it and would break inside a word; a spaced text
// (English) on at most two lines, never narrower than its widest word.
int readableWidth(const QLabel &label)
{
    const QString text = label.text();
    const QFontMetrics metrics = label.fontMetrics();
    const int lines = text.contains(QLatin1Char(' ')) ? 2 : 1;
    int narrowest = 1;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        narrowest = std::max(narrowest, metrics.horizontalAdvance(word));
    int widest = kWidestText;
    if (narrowest < widest && linesAt(text, label.font(), widest) <= lines) {
        while (narrowest < widest) {
            const int middle = (narrowest + widest) / 2;
            if (linesAt(text, label.font(), middle) > lines)
                narrowest = middle + 1;
            else
                widest = middle;
        }
    }
    // The label's own margins, and a pixel for its rounding of text widths.
    const QMargins margins = label.contentsMargins();
    return widest + margins.left() + margins.right() + 2 * label.margin() + 1;
}

} // namespace

std::optional<qsizetype> MessageBoxAlerts::run(const AlertRequest &request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(request.style == AlertRequest::Style::informational ? QMessageBox::Information
                                                                    : QMessageBox::Warning);
    box.setText(request.message);
    box.setInformativeText(request.informativeText);
    // QMessageBox sizes itself by its message and buttons and wraps the informative text into
    // that width, breaking Chinese anywhere.
    if (auto *details = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        details->setMinimumWidth(readableWidth(*details));
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < request.buttons.size(); ++i) {
        const auto role = i == request.cancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons.append(box.addButton(request.buttons.at(i), role));
    }
    if (!buttons.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    // Escape and the window's close button click the escape button, so both answer cancel.
    if (request.cancelButton >= 0 && request.cancelButton < buttons.size())
        box.setEscapeButton(buttons.at(request.cancelButton));
    box.exec();
    const qsizetype index = buttons.indexOf(box.clickedButton());
    if (index < 0)
        return std::nullopt;
    return index;
}

} // namespace nookly
