#include "platform/ScreenDrawings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintDevice>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace nookly {

namespace {

struct Job {
    DrawingCache::Key key;
    bool done = false;
    QImage made;
};

} // namespace

struct ScreenDrawings::State {
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<std::shared_ptr<Job>> underWay;
    // Drawings that came out empty are not asked for again at every paint.
    std::vector<DrawingCache::Key> empty;
    bool announcing = false;
    // Never destroyed, so never joined: a drawing under way at quit holds nothing up.
    QThreadPool *threads = [] {
        auto *pool = new QThreadPool;
        pool->setMaxThreadCount(2);
        return pool;
    }();
};

namespace {

// How long the window's thread may wait for drawings in one turn of its event loop, in all:
// a third of a frame.
constexpr qint64 kWaitPerTurnNs = 5'000'000;

// Of the application's thread alone.
int scopes = 0;
quint64 missing = 0;
qint64 waitedThisTurnNs = 0;
bool turnEndQueued = false;

} // namespace

ScreenDrawings::ScreenDrawings() : state_(new State) {}

ScreenDrawings::Watch::Watch() : missingBefore_(missing) {}

bool ScreenDrawings::Watch::complete() const
{
    return missing == missingBefore_;
}

ScreenDrawings::Scope::Scope()
{
    ++scopes;
}

ScreenDrawings::Scope::~Scope()
{
    --scopes;
}

ScreenDrawings &ScreenDrawings::shared()
{
    static ScreenDrawings *const drawings = new ScreenDrawings;
    return *drawings;
}

bool ScreenDrawings::takes(const QPaintDevice *device, const QSize &pixels)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return false;
    const bool forTheScreen = scopes > 0 || (device && device->devType() == QInternal::Widget);
    // A drawing above a quarter of the cache's budget is not kept (DrawingCache::insert).
    return forTheScreen &&
           qint64(pixels.width()) * pixels.height() * 4 <= DrawingCache::defaultBudgetBytes / 4;
}

QImage ScreenDrawings::request(const DrawingCache::Key &key, std::function<QImage()> make)
{
    std::unique_lock lock(state_->mutex);
    if (std::ranges::find(state_->empty, key) != state_->empty.end()) {
        ++missing;
        return {};
    }
    const auto underWay =
        std::ranges::find_if(state_->underWay, [&](const auto &job) { return job->key == key; });
    std::shared_ptr<Job> waitedFor = underWay != state_->underWay.end() ? *underWay : nullptr;
    if (!waitedFor) {
        waitedFor = std::make_shared<Job>();
        waitedFor->key = key;
        state_->underWay.push_back(waitedFor);
        state_->threads->start([this, waitedFor, make = std::move(make)] {
            QImage made = make();
            {
                const std::lock_guard lock(state_->mutex);
                std::erase(state_->underWay, waitedFor);
                if (made.isNull())
                    state_->empty.push_back(waitedFor->key);
                waitedFor->made = std::move(made);
                waitedFor->done = true;
            }
            state_->finished.notify_all();
            announce();
        });
    }

    if (!turnEndQueued) {
        turnEndQueued = true;
        QTimer::singleShot(0, this, [] {
            waitedThisTurnNs = 0;
            turnEndQueued = false;
        });
    }
    QElapsedTimer clock;
    clock.start();
    state_->finished.wait_for(
        lock, std::chrono::nanoseconds(std::max<qint64>(0, kWaitPerTurnNs - waitedThisTurnNs)),
        [&] { return waitedFor->done; });
    waitedThisTurnNs += clock.nsecsElapsed();
    if (waitedFor->made.isNull())
        ++missing;
    return waitedFor->made;
}

bool ScreenDrawings::busy()
{
    State &state = *shared().state_;
    {
        // Asked for and not yet started, or started.
        const std::lock_guard lock(state.mutex);
        if (!state.underWay.empty())
            return true;
    }
    // Finished and telling the windows.
    return state.threads->activeThreadCount() > 0;
}

void ScreenDrawings::announce()
{
    {
        const std::lock_guard lock(state_->mutex);
        if (state_->announcing)
            return;
        state_->announcing = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                const std::lock_guard lock(state_->mutex);
                state_->announcing = false;
            }
            Q_EMIT arrived();
        },
        Qt::QueuedConnection);
}

} // namespace nookly
