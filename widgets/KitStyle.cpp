#include "widgets/KitStyle.h"

#include "widgets/Symbols.h"

#include <algorithm>

namespace nookly {

KitStyle::KitStyle(QStyle *base) : QProxyStyle(base) {}

QSize KitStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                                 const QWidget *widget) const
{
    QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    if (type == CT_PushButton) {
        const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
        size.setWidth(std::max(size.width(), contents.width() + 2 * (frame + pushButtonPadding)));
    }
    return size;
}

QIcon KitStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    switch (icon) {
    // The menu bar's overflow arrow.
    case SP_ToolBarHorizontalExtensionButton:
        return symbolIcon(Symbol::chevronRight2);
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

} // namespace nookly
