/*
 * Shared drawing helpers for both mock menu bars: the strip colour for each scheme, the icon's
 * size and pixmap at the settings' bar height, and a caption in a strip corner. Icon pixmaps go
 * through candidateIconPixmap and its pixmap cache.
 */
#include "widgets/MenuBarStrip.h"

#include "library/IconCandidate.h"
#include "library/MenuBarIconSize.h"
#include "library/StatusBarImage.h"
#include "widgets/RenderedIcon.h"
#include "widgets/TextStyle.h"

#include <QPainter>

namespace nookly {

QColor menuBarStripColor(ColorScheme scheme)
{
    return scheme == ColorScheme::light ? QColor::fromRgbF(0.93F, 0.93F, 0.93F) : QColor(Qt::black);
}

QSizeF mockIconSize(const IconCandidate &candidate, const PreviewSettings &settings)
{
    return menuBarIconSize(candidate, drawnBarPointSize(settings.pointSize));
}

QPixmap mockIconPixmap(const IconCandidate &candidate, const PreviewSettings &settings, ColorScheme scheme,
                       double devicePixelRatio)
{
    // For a colour icon the tint is ignored and left out of the cache key, so light and dark
    // strips share one cached pixmap.
    return candidateIconPixmap(candidate, mockIconSize(candidate, settings), settings.isTemplate,
                               Palette::of(scheme).primary, devicePixelRatio);
}

void paintStripLabel(QPainter &painter, const QRectF &strip, const QString &text, Qt::Alignment alignment,
                     ColorScheme scheme)
{
    painter.save();
    painter.setFont(nookly::font(TextStyle::caption2));
    painter.setPen(Palette::of(scheme).secondary);
    // Any vertical flag in alignment is dropped in favour of AlignTop.
    painter.drawText(strip.adjusted(6, 2, -6, -2), (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop,
                     text);
    painter.restore();
}

} // namespace nookly
