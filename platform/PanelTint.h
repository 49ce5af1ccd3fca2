#pragma once

#include <QColor>
#include <QImage>

#include <optional>

namespace nookly {

// Template images in the tray take the panel's appearance: light on a dark panel, dark on a
// light one, whatever the application's own palette says.

// The colour of the panel behind a tray item, read from `shot`, the screen where the item's
// window stands (as many pixels as the window). The item shows `picture` as the tray draws it:
// scaled down to fit when larger, centred. Only pixels where the picture leaves the panel
// visible count; their median by lightness is the answer, so an antialiased edge or a
// neighbour's stray pixel does not sway it. None when too little of the panel shows, or when
// the grab does not show the picture's own opaque pixels where it drew them (then it shows
// something other than the item on its panel).
std::optional<QColor> panelColorBehind(const QImage &shot, const QImage &picture);

// The colour of a panel read from `shot`, an area of the screen around a point where a
// StatusNotifier host says an item was used: the colour that covers most of it. None when no
// colour covers a fifth of it.
std::optional<QColor> panelColorAround(const QImage &shot);

// Whether a panel of colour `panel` counts as dark: its Rec. 601 lightness below half.
bool isDarkPanel(const QColor &panel);

// The tint for template images on a panel of colour `panel`.
QColor templateTintOn(const QColor &panel);

// The tint for template images on a dark or a light panel.
QColor templateTintFor(bool darkPanel);

} // namespace nookly
