/*
 * A mock menu-bar strip with one candidate's icon centred on it. Each setter stores its value and
 * repaints; iconRect and sizeHint both size the icon with mockIconSize, so the hint is the icon's
 * width. An optional label at the left names the scheme.
 */
#include "widgets/MenuBarMock.h"

#include "platform/Text.h"
#include "widgets/MenuBarStrip.h"

#include <QPainter>

#include <cmath>

namespace nookly {

MenuBarMock::MenuBarMock(const IconCandidate &candidate, const PreviewSettings &settings, ColorScheme scheme,
                         bool showsLabels, QWidget *parent)
    : QWidget(parent), candidate_(candidate), settings_(settings), scheme_(scheme), showsLabels_(showsLabels)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kMockBarHeight);
    // The strip colour covers the whole rectangle, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MenuBarMock::setCandidate(const IconCandidate &candidate)
{
    candidate_ = candidate;
    update();
}

void MenuBarMock::setSettings(const PreviewSettings &settings)
{
    settings_ = settings;
    update();
}

void MenuBarMock::setScheme(ColorScheme scheme)
{
    scheme_ = scheme;
    update();
}

void MenuBarMock::setShowsLabels(bool shows)
{
    showsLabels_ = shows;
    update();
}

QRectF MenuBarMock::iconRect() const
{
    const QSizeF size = mockIconSize(candidate_, settings_);
    // Centred both ways; the position may fall on a fraction of a pixel.
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

QSize MenuBarMock::sizeHint() const
{
    // The icon's width rounded up, at the fixed bar height.
    return {static_cast<int>(std::ceil(mockIconSize(candidate_, settings_).width())), kMockBarHeight};
}

void MenuBarMock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), menuBarStripColor(scheme_));
    // The pixmap is made at the device ratio; when it is null only the strip is painted.
    const QPixmap icon = mockIconPixmap(candidate_, settings_, scheme_, devicePixelRatioF());
    if (!icon.isNull())
        painter.drawPixmap(iconRect().topLeft(), icon);
    // Only the scheme's name is shown here, since there is always one icon.
    if (showsLabels_)
        paintStripLabel(painter, rect(), scheme_ == ColorScheme::dark ? text("深色") : text("浅色"),
                        Qt::AlignLeft, scheme_);
}

} // namespace nookly
