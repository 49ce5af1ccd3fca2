#include "vectorize/TraceRuns.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <variant>

namespace nookly {

namespace {

// What a trace gives back to the main thread: the result or the text of its failure. Nothing
// thrown ever leaves the pool thread.
using Outcome = std::variant<TraceResult, QString>;

Outcome tracedOutcome(const TraceRuns::TraceFunction &trace, const Image &image,
                      const VectorizerParams &params)
{
    try {
        return trace(image, params);
    } catch (const Error &e) {
        return e.localizedDescription();
    } catch (const std::bad_alloc &) {
        return VectorizerError::ffiFailed(QStringLiteral("out of memory")).localizedDescription();
    } catch (const std::exception &e) {
        return VectorizerError::ffiFailed(QString::fromUtf8(e.what())).localizedDescription();
    } catch (...) {
        return VectorizerError::ffiFailed(QStringLiteral("unknown FFI error")).localizedDescription();
    }
}

} // namespace

// One run: its wait, then the watcher of its trace. Owned by TraceRuns, so both go with it.
class TraceRuns::Run : public QObject {
  public:
    Run(TraceRuns *owner, Image image, VectorizerParams params)
        : QObject(owner), image(std::move(image)), params(params)
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 ms early or late
        timer.setInterval(TraceRuns::wait);
        connect(&timer, &QTimer::timeout, owner, [owner, this] { owner->passedWait(this); });
        timer.start();
    }

    bool isWaiting() const { return timer.isActive(); }

    Image image;
    VectorizerParams params;
    QTimer timer;
    QFutureWatcher<Outcome> watcher;
};

TraceRuns::TraceRuns(QObject *parent)
    : TraceRuns([](const Image &image, const VectorizerParams &params) { return trace(image, params); },
                parent)
{
}

TraceRuns::TraceRuns(TraceFunction trace, QObject *parent) : QObject(parent), trace_(std::move(trace))
{
    // The application object joins the pool only in its own destructor, after the windowing
    // system is gone; a trace still drawing its PDF then must have ended before that.
    static const bool joinsAtQuit = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                             [] { QThreadPool::globalInstance()->waitForDone(); });
        return true;
    }();
    Q_UNUSED(joinsAtQuit);
}

TraceRuns::~TraceRuns()
{
    // The runs are deleted with their watchers; traces still running finish in the pool on
    // their own copies, and their outcomes go nowhere.
    disconnect();
}

void TraceRuns::setComputing(bool computing)
{
    isComputing_ = computing;
    Q_EMIT changed();
}

void TraceRuns::startTrace(const Image &image, const VectorizerParams &params)
{
    // Cancellation is only heard in the wait: the cancelled run ends there and clears the flag.
    if (currentTask_ && currentTask_->isWaiting()) {
        currentTask_->timer.stop();
        currentTask_->deleteLater();
        setComputing(false);
    }
    currentTask_ = new Run(this, image, params);
    setComputing(true);
}

void TraceRuns::passedWait(Run *run)
{
    const qint64 generation = ++gen_;
    connect(&run->watcher, &QFutureWatcherBase::finished, this,
            [this, run, generation] { finished(run, generation); });
    run->watcher.setFuture(QtConcurrent::run([trace = trace_, image = run->image, params = run->params] {
        return tracedOutcome(trace, image, params);
    }));
}

void TraceRuns::finished(Run *run, qint64 generation)
{
    const Outcome outcome = run->watcher.result();
    run->deleteLater();
    if (generation != gen_) {
        // A newer run got past its wait while this one traced: its outcome is stale.
        setComputing(false);
        return;
    }
    if (const auto *traced = std::get_if<TraceResult>(&outcome)) {
        result_ = *traced;
        errorText_.reset();
    } else {
        errorText_ = std::get<QString>(outcome);
        result_.reset();
    }
    setComputing(false);
}

} // namespace nookly
