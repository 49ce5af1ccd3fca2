// Marks of one start of a window program, for bench/start_to_window. Each mark is the time since
// the runner spawned the program (it passes its CLOCK_MONOTONIC reading at the spawn in
// NOOKLY_START_T0_NS), written to standard output as "mark <name> <milliseconds>":
//   main         main() is entered: the dynamic loader and static initialisers are done
//   application  the application object is made
//   shown        the main window gets its first show event
//   painted      its first paint is done and flushed to the display
// The program then ends at once, without tearing anything down. The plain window and the
// application take the same marks the same way.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace nookly::bench::startmarks {

inline double millisecondsSinceSpawn()
{
    static const long long spawned = [] {
        const char *text = std::getenv("NOOKLY_START_T0_NS");
        return text ? std::atoll(text) : 0LL;
    }();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long nanoseconds = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    return double(nanoseconds - spawned) / 1e6;
}

inline void mark(const char *name)
{
    std::printf("mark %s %.3f\n", name, millisecondsSinceSpawn());
}

// Watches every event of the application for the main window's first show and first paint.
class MainWindowWatch : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *window = qobject_cast<QMainWindow *>(watched);
        if (!window || !window->isWindow())
            return false;
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            mark("shown");
        } else if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // The top-level widget paints first; its children and the flush to the display
            // follow in the same turn, so the mark waits for the next one.
            QTimer::singleShot(0, [] {
                mark("painted");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

  private:
    bool shown_ = false;
    bool painted_ = false;
};

} // namespace nookly::bench::startmarks

// Including this header (once per program) sets the watch up as the application object is
// made, whoever makes it.
namespace {
void installStartMarks()
{
    nookly::bench::startmarks::mark("application");
    qApp->installEventFilter(new nookly::bench::startmarks::MainWindowWatch(qApp));
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(installStartMarks)
