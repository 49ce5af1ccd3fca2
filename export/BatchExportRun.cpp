/*
 * Runs writeImagesetBatch as a QtConcurrent task that shares a stop flag and a progress counter
 * with this object through shared pointers, and relays the watcher's finished signal.
 */
#include "export/BatchExportRun.h"

#include "platform/Error.h"

#include <QtConcurrent>

namespace nookly {

BatchExportRun::BatchExportRun(QObject *parent) : QObject(parent)
{
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &BatchExportRun::finished);
}

BatchExportRun::~BatchExportRun()
{
    stop();
    watcher_.waitForFinished();
}

void BatchExportRun::start(ImagesetBatch batch, ExportOptions options, QUrl folder)
{
    // Each start makes a new flag and counter, and the worker holds its own copies of them, so
    // both stay alive for as long as the task runs.
    stop_ = std::make_shared<std::atomic_bool>(false);
    finished_ = std::make_shared<std::atomic<qsizetype>>(0);
    total_ = batch.candidates.size();
    watcher_.setFuture(QtConcurrent::run(
        [batch = std::move(batch), options, folder = std::move(folder), stop = stop_, finished = finished_] {
            Outcome outcome;
            try {
                outcome.written = writeImagesetBatch(batch, options, folder, stop.get(),
                                                     [finished](qsizetype count) { finished->store(count); });
                // Writing fewer image sets than there are candidates, such as 3 of 5, marks the
                // run as stopped.
                outcome.stopped = outcome.written.size() < batch.candidates.size();
            } catch (const Error &error) {
                outcome.error = error.localizedDescription();
            } catch (const std::exception &error) {
                outcome.error = QString::fromUtf8(error.what());
            }
            return outcome;
        }));
}

void BatchExportRun::stop()
{
    // Before the first start there is no flag, so stop does nothing.
    if (stop_)
        stop_->store(true);
}

} // namespace nookly
