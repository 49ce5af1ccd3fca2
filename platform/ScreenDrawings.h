#pragma once

#include "platform/DrawingCache.h"

#include <QObject>

#include <functional>

namespace nookly {

// Drawings of vector sources for the windows, made off the window's thread. Parsing and drawing
// an SVG of 100,000 shapes takes a third of a second per size, and a library holds many: drawn
// while painting, they froze the window for seconds. A paint that finds no finished drawing asks
// for one here and draws nothing for that icon; the drawing is made on a thread of its own, kept
// in DrawingCache::shared(), and `arrived` tells the windows to paint again.
class ScreenDrawings : public QObject {
    Q_OBJECT
  public:
    // Lives on the application's thread; it must exist before the first paint.
    static ScreenDrawings &shared();

    // Whether a drawing of `pixels` for a painter on `device` is made here: on the application's
    // thread, for a window's painting or within a Scope, at a size the cache keeps (a larger one
    // would be made again at every paint).
    static bool takes(const QPaintDevice *device, const QSize &pixels);

    // Whether every drawing asked for on the application's thread since it was made was there:
    // what was drawn meanwhile is complete, and may be kept.
    class Watch {
      public:
        Watch();
        bool complete() const;

      private:
        quint64 missingBefore_;
    };
    // While one exists on the application's thread, what is drawn there is for the screen, into
    // whatever device (an icon's pixmap, the status item's picture): its caller draws again when
    // `arrived` says so, and keeps nothing drawn while a drawing was missing.
    class Scope : public Watch {
      public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

    // Calls `make` on a background thread, which keeps the drawing of `key` in the cache, unless
    // that is under way already (or came out empty before). The window's thread waits for it a
    // little, a few milliseconds per turn of the event loop in all: nearly every icon draws in a
    // millisecond or two and so shows in this paint rather than after a blank frame. The drawing
    // when it came in that time; a null image when the icon is to stay blank for now.
    QImage request(const DrawingCache::Key &key, std::function<QImage()> make);

    // Whether a drawing is being made: the process must then end without its static
    // destructors, which the drawing thread could still be using.
    static bool busy();

  Q_SIGNALS:
    // On the application's thread, once per turn however many drawings finished.
    void arrived();

  private:
    ScreenDrawings();
    void announce();

    struct State;
    State *state_;
};

} // namespace nookly
