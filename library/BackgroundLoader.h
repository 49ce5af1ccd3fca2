#pragma once

#include "library/IconCandidate.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

namespace nookly {

// Loads icon files off the thread that owns it (the GUI thread) and hands their candidates back
// there, in the order of the files, so that the window keeps answering while a folder of
// thousands of icons, or of files that each hold a decoder to its time limit, loads.
//
// One run at a time. A worker expands the given URLs in order (a folder through scanFolder, a
// file by its extension); the files are loaded by a few threads side by side (load(), so each
// vector file is vetted in a decoder process of its own); `deliver` gets each candidate on the
// owning thread as soon as it and every file before it are done, a few milliseconds' worth per
// turn of the event loop; `finished` follows the last file. Files that give no candidate are
// passed over, as load() says.
class BackgroundLoader : public QObject {
    Q_OBJECT

  public:
    explicit BackgroundLoader(QObject *parent = nullptr);
    // Stops a run without calling its callbacks. It never waits for the files being loaded:
    // their threads finish them into the forgotten run.
    ~BackgroundLoader() override;

    // Whether any loading thread of the process is still at work on a file (also one of a
    // cancelled run or a destroyed loader). The threads are never joined; a process that ends
    // while they work ends without running its static destructors (see runApplication).
    static bool threadsBusy();

    // Starts a run; one already running is cancelled first.
    void start(const QList<QUrl> &urls, std::function<void(IconCandidate)> deliver,
               std::function<void()> finished);
    // Ends the run at once: the candidates already loaded in order are delivered, files not yet
    // loaded are not, and `finished` is called.
    void cancel();

    // Files of the running run that are done (loaded or passed over), and all found so far.
    qint64 doneCount() const;
    qint64 totalCount() const;

  Q_SIGNALS:
    // The counts have changed; at most once per turn of the event loop.
    void progressed();

  private:
    struct Link;
    struct Run;
    static void expand(const std::shared_ptr<Run> &run, const QList<QUrl> &urls);
    static void loadFile(const std::shared_ptr<Run> &run, qsizetype index, const QUrl &file);
    static void announce(const std::shared_ptr<Run> &run);
    void deliverReady(const std::shared_ptr<Run> &run, qint64 budgetMs);
    void finish();

    std::shared_ptr<Link> link_;
    std::shared_ptr<Run> run_;
};

} // namespace nookly
