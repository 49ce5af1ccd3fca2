#include "platform/PanelTint.h"

#include <QRectF>
#include <QSizeF>

#include <algorithm>
#include <cstdlib>
#include <map>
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

bool closeTo(const QColor &a, const QColor &b)
{
    constexpr int kTolerance = 48;
    return std::abs(a.red() - b.red()) <= kTolerance && std::abs(a.green() - b.green()) <= kTolerance &&
           std::abs(a.blue() - b.blue()) <= kTolerance;
}

} // namespace

std::optional<QColor> panelColorAround(const QImage &shot)
{
    if (shot.isNull())
        return std::nullopt;
    // The colour that fills most of the area, to a sixteenth of each channel: the panel's, with
    // the items on it and a gradient's slow change left out.
    std::map<int, std::vector<QColor>> bins;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            bins[(c.red() >> 4) << 8 | (c.green() >> 4) << 4 | (c.blue() >> 4)].push_back(c);
        }
    }
    const auto largest = std::max_element(bins.cbegin(), bins.cend(), [](const auto &a, const auto &b) {
        return a.second.size() < b.second.size();
    });
    const auto pixels = static_cast<qsizetype>(shot.width()) * shot.height();
    if (largest == bins.cend() || static_cast<qsizetype>(largest->second.size()) * 5 < pixels)
        return std::nullopt;
    int red = 0;
    int green = 0;
    int blue = 0;
    for (const QColor &c : largest->second) {
        red += c.red();
        green += c.green();
        blue += c.blue();
    }
    const int n = static_cast<int>(largest->second.size());
    return QColor(red / n, green / n, blue / n);
}

std::optional<QColor> panelColorBehind(const QImage &shot, const QImage &picture)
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
    int own = 0;
    int ownShown = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QPointF centre(x + 0.5, y + 0.5);
            if (area.contains(centre)) {
                const int px = static_cast<int>((centre.x() - area.left()) * picture.width() / area.width());
                const int py = static_cast<int>((centre.y() - area.top()) * picture.height() / area.height());
                const QColor drawn =
                    picture.pixelColor(std::min(px, picture.width() - 1), std::min(py, picture.height() - 1));
                if (drawn.alpha() == 255) {
                    ++own;
                    ownShown += closeTo(shot.pixelColor(x, y), drawn) ? 1 : 0;
                }
                if (drawn.alpha() != 0)
                    continue;
            }
            panel.push_back(shot.pixelColor(x, y));
        }
    }
    // A tray that keeps its items somewhere else (a hidden container relaying them to another
    // protocol) shows whatever lies there, not the panel: only a grab that also shows the
    // item's own pixels where it drew them is believed.
    if (panel.size() < kMinimumPanelPixels || own == 0 || ownShown * 2 < own)
        return std::nullopt;
    const auto middle = panel.begin() + static_cast<std::ptrdiff_t>(panel.size() / 2);
    std::nth_element(panel.begin(), middle, panel.end(),
                     [](const QColor &a, const QColor &b) { return lightness(a) < lightness(b); });
    QColor colour = *middle;
    colour.setAlpha(255);
    return colour;
}

bool isDarkPanel(const QColor &panel)
{
    return lightness(panel) < 128;
}

QColor templateTintOn(const QColor &panel)
{
    return templateTintFor(isDarkPanel(panel));
}

QColor templateTintFor(bool darkPanel)
{
    return darkPanel ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

} // namespace nookly
