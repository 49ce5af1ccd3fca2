/*
 * A one-pixel line that stretches along its orientation and is fixed across it.
 */
#include "widgets/Divider.h"

#include "platform/Palette.h"

#include <QPainter>

namespace nookly {

Divider::Divider(Qt::Orientation orientation, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("divider"));
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent *)
{
    QColor line = Palette::of(palette()).primary;
    // The primary text colour at 12% opacity, painted over whatever is behind, so the line is
    // faint on either scheme.
    line.setAlphaF(0.12F);
    QPainter(this).fillRect(rect(), line);
}

} // namespace nookly
