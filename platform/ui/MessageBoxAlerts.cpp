#include "platform/ui/MessageBoxAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace nookly {

std::optional<qsizetype> MessageBoxAlerts::run(const AlertRequest &request)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(request.style == AlertRequest::Style::informational ? QMessageBox::Information
                                                                     : QMessageBox::Warning);
    box.setText(request.message);
    box.setInformativeText(request.informativeText);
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
