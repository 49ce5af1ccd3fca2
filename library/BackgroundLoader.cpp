#include "library/BackgroundLoader.h"

#include "library/CandidateLoading.h"
#include "platform/DecoderPool.h"
#include "platform/RefusedFiles.h"
#include "platform/SecurityScope.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace nookly {

namespace {

// The owning thread delivers for this long per turn of the event loop, then lets input in. The
// views that follow each turn (the list's new rows, counts, their paint) take about as long
// again, and a frame is 16 ms.
constexpr qint64 deliveryBudgetMs = 4;

// The loading threads of the process: one per decoder, so every loading thread can vet a vector
// file at once. Never destroyed, so never joined: a file being decoded when the application
// quits holds nothing up.
QThreadPool &loadingPool()
{
    static QThreadPool *const pool = [] {
        auto *threads = new QThreadPool;
        threads->setMaxThreadCount(DecoderPool::defaultSize());
        return threads;
    }();
    return *pool;
}

} // namespace

// How the loading threads reach the loader while it exists.
struct BackgroundLoader::Link {
    std::mutex mutex;
    BackgroundLoader *owner = nullptr;
};

// Shared by the owning thread and the workers; a worker of a cancelled run still finishes its
// file into it, and nobody reads that.
struct BackgroundLoader::Run {
    std::shared_ptr<Link> link;
    std::function<void(IconCandidate)> deliver;
    std::function<void()> finished;
    std::atomic<bool> cancelled{false};
    // The files this run refused: given twice in one run, a file gets one verdict; given again
    // in a later run (the user adds it again), it is vetted anew.
    RefusedFiles refused;

    std::mutex mutex;
    // One slot per file found, in order: empty until the file is done, then its candidate or
    // none. Delivered slots are emptied again.
    std::vector<std::optional<std::optional<IconCandidate>>> results;
    qint64 done = 0;
    bool expanded = false; // every URL has been expanded
    bool announcePending = false;
    // The slots delivered before the run ends: all of them, unless it was cancelled.
    size_t end = SIZE_MAX;
    size_t next = 0; // the next slot to deliver (owning thread only)

    size_t last() const { return std::min(end, results.size()); }
};

BackgroundLoader::BackgroundLoader(QObject *parent) : QObject(parent), link_(std::make_shared<Link>())
{
    link_->owner = this;
}

BackgroundLoader::~BackgroundLoader()
{
    if (run_)
        run_->cancelled = true;
    run_.reset();
    const std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

bool BackgroundLoader::threadsBusy()
{
    return loadingPool().activeThreadCount() > 0;
}

void BackgroundLoader::start(const QList<QUrl> &urls, std::function<void(IconCandidate)> deliver,
                             std::function<void()> finished)
{
    if (run_)
        cancel();
    auto run = std::make_shared<Run>();
    run->link = link_;
    run->deliver = std::move(deliver);
    run->finished = std::move(finished);
    run_ = run;
    loadingPool().start([run, urls] { expand(run, urls); });
}

void BackgroundLoader::expand(const std::shared_ptr<Run> &run, const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (run->cancelled)
            break;
        SecurityScope scope(url);
        const bool started = scope.start();
        QList<QUrl> files;
        const QString path = url.toLocalFile();
        // A directory flag that cannot be read makes the URL count as a file.
        if (!path.isEmpty() && QFileInfo(path).isDir())
            files = scanFolder(url, &run->cancelled).value_or(QList<QUrl>());
        else
            files.append(url);
        if (started)
            scope.stop();

        for (const QUrl &file : std::as_const(files)) {
            if (run->cancelled)
                break;
            if (!supportedExtensions().contains(lowerCaseExtension(file.fileName())))
                continue;
            qsizetype index = 0;
            {
                const std::lock_guard lock(run->mutex);
                index = qsizetype(run->results.size());
                run->results.emplace_back();
            }
            loadingPool().start([run, index, file] { loadFile(run, index, file); });
        }
        announce(run);
    }
    {
        const std::lock_guard lock(run->mutex);
        run->expanded = true;
    }
    announce(run);
}

void BackgroundLoader::loadFile(const std::shared_ptr<Run> &run, qsizetype index, const QUrl &file)
{
    std::optional<IconCandidate> candidate;
    if (!run->cancelled)
        candidate = load(file, Image::Vetting{&run->refused, &run->cancelled});
    {
        const std::lock_guard lock(run->mutex);
        run->results[size_t(index)] = std::move(candidate);
        ++run->done;
    }
    announce(run);
}

// From any thread: one delivery pass is queued on the owning thread, however many files finish
// before it runs.
void BackgroundLoader::announce(const std::shared_ptr<Run> &run)
{
    {
        const std::lock_guard lock(run->mutex);
        if (run->announcePending)
            return;
        run->announcePending = true;
    }
    // A loader destroyed since has taken its posted events with it.
    const std::lock_guard lock(run->link->mutex);
    BackgroundLoader *const owner = run->link->owner;
    if (!owner)
        return;
    QMetaObject::invokeMethod(
        owner,
        [owner, run] {
            {
                const std::lock_guard lock(run->mutex);
                run->announcePending = false;
            }
            if (run == owner->run_)
                owner->deliverReady(run, deliveryBudgetMs);
        },
        Qt::QueuedConnection);
}

void BackgroundLoader::deliverReady(const std::shared_ptr<Run> &run, qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::optional<IconCandidate> candidate;
        bool complete = false;
        {
            const std::lock_guard lock(run->mutex);
            if (run->next < run->last() && run->results[run->next]) {
                candidate = std::move(*run->results[run->next]);
                run->results[run->next].reset();
                ++run->next;
            } else {
                complete = run->expanded && run->next == run->last();
                if (!complete)
                    break;
            }
        }
        if (complete) {
            Q_EMIT progressed();
            finish();
            return;
        }
        if (candidate)
            run->deliver(std::move(*candidate));
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs) {
            // The rest on a later turn, after the input that waited.
            announce(run);
            break;
        }
    }
    Q_EMIT progressed();
}

void BackgroundLoader::cancel()
{
    if (!run_)
        return;
    const std::shared_ptr<Run> run = run_;
    run->cancelled = true;
    {
        // What has loaded in order is kept; the rest is not waited for.
        const std::lock_guard lock(run->mutex);
        run->expanded = true;
        size_t end = run->next;
        while (end < run->results.size() && run->results[end])
            ++end;
        run->end = end;
    }
    deliverReady(run, -1);
}

void BackgroundLoader::finish()
{
    // Cleared before the callback, which may start the next run.
    const std::shared_ptr<Run> run = std::move(run_);
    run_.reset();
    if (run->finished)
        run->finished();
}

qint64 BackgroundLoader::doneCount() const
{
    if (!run_)
        return 0;
    const std::lock_guard lock(run_->mutex);
    return run_->done;
}

qint64 BackgroundLoader::totalCount() const
{
    if (!run_)
        return 0;
    const std::lock_guard lock(run_->mutex);
    return qint64(run_->results.size());
}

} // namespace nookly
