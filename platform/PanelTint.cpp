#include "platform/PanelTint.h"

#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <vector>

namespace nookly {

namespace {

// Fewer visible panel pixels than this tell nothing reliable.
constexpr int kMinimumPanelPixels = 4;

int lightness(const QColor &colour)
{
    // Rec. 601 luma, in whole units of 0..255.
    return (299 * colour.red() + 587 * colour.green() + 114 * colour.blue()) / 1000;
}

} // namespace

std::optional<QColor> panelColourBehind(const QImage &shot, const QImage &picture)
{
    if (shot.isNull())
        return std::nullopt;
    const QSizeF window = shot.size();
    QSizeF drawn = picture.isNull() ? QSizeF() : QSizeF(picture.size());
    if (drawn.width() > window.width() || drawn.height() > window.height())
        drawn = drawn.scaled(window, Qt::KeepAspectRatio);
    const QRectF area(QPointF((window.width() - drawn.width()) / 2, (window.height() - drawn.height()) / 2),
                      drawn);

    std::vector<QColor> panel;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (area.contains(centre)) {
                const int px = static_cast<int>((centre.x() - area.left()) * picture.width() / area.width());
                const int py = static_cast<int>((centre.y() - area.top()) * picture.height() / area.height());
                if (picture.pixelColor(std::min(px, picture.width() - 1), std::min(py, picture.height() - 1))
                        .alpha() != 0)
                    continue;
            }
            panel.push_back(shot.pixelColor(x, y));
        }
    }
    if (panel.size() < kMinimumPanelPixels)
        return std::nullopt;
    const auto middle = panel.begin() + static_cast<std::ptrdiff_t>(panel.size() / 2);
    std::nth_element(panel.begin(), middle, panel.end(),
                     [](const QColor &a, const QColor &b) { return lightness(a) < lightness(b); });
    QColor colour = *middle;
    colour.setAlpha(255);
    return colour;
}

QColor templateTintOn(const QColor &panel)
{
    return templateTintFor(lightness(panel) < 128);
}

QColor templateTintFor(bool darkPanel)
{
    return darkPanel ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

} // namespace nookly
