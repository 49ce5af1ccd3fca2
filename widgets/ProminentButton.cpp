#include "widgets/ProminentButton.h"

#include "platform/Palette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVariant>

namespace nookly {

namespace {
constexpr char property[] = "prominent";
} // namespace

void setProminent(QAbstractButton *button, bool prominent)
{
    QPalette palette = button->parentWidget() ? button->parentWidget()->palette() : QApplication::palette();
    const QColor accent = Palette::of(palette).accent;
    // Unchanged, unless the accent moved with a new colour scheme.
    if (isProminent(button) == prominent && button->property(property).isValid() &&
        (!prominent || button->palette().color(QPalette::Active, QPalette::Button) == accent))
        return;
    button->setProperty(property, prominent);
    if (prominent) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::Button, accent);
            palette.setColor(group, QPalette::ButtonText, Qt::white);
        }
    }
    button->setPalette(palette);
}

bool isProminent(const QAbstractButton *button)
{
    return button->property(property).toBool();
}

} // namespace nookly
