#include "widgets/ActionButton.h"

#include "widgets/TextStyle.h"

#include <QToolButton>

#include <algorithm>

namespace nookly {

QToolButton *actionButton(const QString &title, Symbol symbol, const QColor &glyphColor)
{
    auto *button = new QToolButton;
    button->setText(title);
    button->setToolTip(title);
    button->setIcon(symbolIcon(symbol, glyphColor));
    button->setIconSize(QSize(14, 14));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    applyTextStyle(button, TextStyle::caption2);
    // An explicit minimum alone would let the layout squeeze the title into an elided one.
    button->setMinimumSize(std::max(44, button->sizeHint().width()),
                           std::max(34, button->sizeHint().height()));
    return button;
}

} // namespace nookly
