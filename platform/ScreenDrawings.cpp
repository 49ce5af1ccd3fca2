#include "platform/ScreenDrawings.h"

#include <QCoreApplication>
#include <QPaintDevice>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <vector>

namespace nookly {

struct ScreenDrawings::State {
    std::mutex mutex;
    std::vector<DrawingCache::Key> underWay;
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

// Of the application's thread alone.
int scopes = 0;
quint64 missing = 0;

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

void ScreenDrawings::request(const DrawingCache::Key &key, std::function<QImage()> make)
{
    ++missing;
    {
        const std::lock_guard lock(state_->mutex);
        if (std::ranges::find(state_->underWay, key) != state_->underWay.end() ||
            std::ranges::find(state_->empty, key) != state_->empty.end())
            return;
        state_->underWay.push_back(key);
    }
    state_->threads->start([this, key, make = std::move(make)] {
        const bool made = !make().isNull();
        {
            const std::lock_guard lock(state_->mutex);
            std::erase(state_->underWay, key);
            if (!made)
                state_->empty.push_back(key);
        }
        announce();
    });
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
