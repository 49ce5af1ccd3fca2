#pragma once

#include "export/ExportOptions.h"
#include "export/ImagesetBatch.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

namespace nookly {

// One batch of image sets written on a worker thread, in list order, so the window keeps
// answering. The worker takes the batch as values and never touches the model; the number of
// image sets finished can be read at any time for a progress line, and a stop takes effect
// between two image sets.
class BatchExportRun : public QObject {
    Q_OBJECT

  public:
    struct Outcome {
        QList<QUrl> written;
        std::optional<QString> error; // the first failure's description
        bool stopped = false;         // ended by stop() before the last image set
    };

    explicit BatchExportRun(QObject *parent = nullptr);
    // Stops a batch under way and waits for the image set being written.
    ~BatchExportRun() override;

    void start(ImagesetBatch batch, ExportOptions options, QUrl folder);
    void stop();
    qsizetype finishedCount() const { return finished_ ? finished_->load() : 0; }
    qsizetype total() const { return total_; }
    // Valid once `finished` was emitted.
    Outcome outcome() const { return watcher_.result(); }

  Q_SIGNALS:
    void finished();

  private:
    QFutureWatcher<Outcome> watcher_;
    std::shared_ptr<std::atomic_bool> stop_;
    std::shared_ptr<std::atomic<qsizetype>> finished_;
    qsizetype total_ = 0;
};

} // namespace nookly
