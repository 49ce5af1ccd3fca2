#include "platform/ui/MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace nookly {

namespace {

// Wider than this an alert gets unwieldy; longer texts take more lines.
constexpr int kWidestText = 600;

// The narrowest width at which `label` reads well: a text without spaces (Chinese) on one line,
// as the layout knows no word boundaries in it and would break inside a word; a spaced text
// (English) on at most two lines, never narrower than its widest word. Found by asking the
// label itself, which knows its margins and fonts better than any estimate.
int readableWidth(const QLabel &label)
{
    const QString text = label.text();
    const QFontMetrics metrics = label.fontMetrics();
    const bool spaced = text.contains(QLatin1Char(' '));
    const int lines = spaced ? 2 : 1;
    // One line of this text, in whatever fonts it falls back to (Chinese lines are taller).
    constexpr int unbounded = 100000;
    const int tallest = lines * label.heightForWidth(unbounded);
    int narrowest = 1;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        narrowest = std::max(narrowest, metrics.horizontalAdvance(word));
    int widest = kWidestText;
    if (narrowest >= widest || label.heightForWidth(widest) > tallest)
        return widest;
    while (narrowest < widest) {
        const int middle = (narrowest + widest) / 2;
        if (label.heightForWidth(middle) > tallest)
            narrowest = middle + 1;
        else
            widest = middle;
    }
    return widest;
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
