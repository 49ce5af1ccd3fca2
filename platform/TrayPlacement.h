#pragma once

#include <QList>
#include <QRect>

#include <optional>

namespace nookly {

// What the geometry of docked tray item windows (in row order, in screen pixels) tells about
// the panel that placed them.
namespace trayPlacement {

enum class Reading { ascending, descending, mixed };

// Whether the centres run left to right (or top to bottom on an upright panel) in row order.
Reading readingOf(const QList<QRect> &geometry);

// The side of the panel's square slots, in pixels, when the docked windows show that the panel
// squares them: most windows are square, and at least one square window is not as wide as we
// asked (the panel narrowed or widened it). A panel that lets a window keep its width (trayer,
// at any height) is never taken for one that squares, even where a window we asked to be about
// as wide as the panel is high comes out square. Nullopt otherwise.
std::optional<int> squareSlot(const QList<QRect> &geometry, const QList<int> &requestedWidths);

// Panels differ in where they put an item that arrives: trayer and polybar before the others,
// tint2 after them. The order of a row is learnt from where the panel put the docked windows,
// read every time it has moved them: a reading taken while the panel was still laying them
// out (windows on top of each other, or some not yet moved) settles nothing, and a later one
// that shows the row backwards places it again, however the earlier readings went. Placing
// again is bounded per row, for a panel that orders items its own way.
class OrderCheck {
  public:
    // Where the panel puts an item that arrives, as far as seen.
    enum class Arrival { unknown, first, last };
    enum class Step {
        wait,       // nothing to learn from this reading; the next change is read again
        inOrder,    // the row reads in order (or can be placed no other way)
        placeAgain, // the row reads backwards: show it again, as showAs() now says
    };

    // A new row, or a new panel: it may be placed again afresh.
    void newRow() { placements_ = 0; }
    // The row is being shown: answers in which order, `first` meaning from its last item.
    Arrival showAs();
    // What the docked windows' geometry, in row order, says of the row as shown.
    Step read(const QList<QRect> &geometry);

  private:
    Arrival arrival_ = Arrival::unknown;
    Arrival shownAs_ = Arrival::last;
    int placements_ = 0;
};

} // namespace trayPlacement
} // namespace nookly
