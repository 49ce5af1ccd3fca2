#include "widgets/KitStyle.h"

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

} // namespace nookly
