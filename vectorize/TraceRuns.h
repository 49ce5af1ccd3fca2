#pragma once

#include "platform/Image.h"
#include "vectorize/TraceBridge.h"
#include "vectorize/VectorizerParams.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace nookly {

// The live preview's runs: every change that matters starts a run, which waits a moment so that
// a burst of changes traces once, then traces in the background and applies its outcome on the
// main thread unless a newer run has got past its wait meanwhile.
//
// A run in its wait is cancelled by the next start; once tracing, it runs to its end (there may
// be several traces at once) and only the generation number decides whether it is applied.
// Everything here lives on the main thread; a trace touches only its own copies of the image and
// the parameters, so an owner deleted mid-trace is never reached: the trace's outcome is dropped
// with the watcher that would have delivered it.
class TraceRuns : public QObject {
    Q_OBJECT

  public:
    using TraceFunction = std::function<TraceResult(const Image &, const VectorizerParams &)>;

    static constexpr std::chrono::milliseconds wait{100};

    // `trace` runs on a pool thread; the default is the trace bridge with the real engine.
    explicit TraceRuns(QObject *parent = nullptr);
    TraceRuns(TraceFunction trace, QObject *parent = nullptr);
    ~TraceRuns() override;

    // Cancels the last run if it is still waiting and starts a new one with snapshots of the
    // image and the parameters as they are now.
    void startTrace(const Image &image, const VectorizerParams &params);

    const std::optional<TraceResult> &result() const { return result_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    // Set when a run starts; cleared when any run ends, so a run that ends while a newer one is
    // still at work clears it early.
    bool isComputing() const { return isComputing_; }
    // How many runs got past their wait.
    qint64 generation() const { return gen_; }

  Q_SIGNALS:
    // After any of the fields above changed.
    void changed();

  private:
    class Run;
    void setComputing(bool computing);
    void passedWait(Run *run);
    void finished(Run *run, qint64 generation);

    TraceFunction trace_;
    std::optional<TraceResult> result_;
    std::optional<QString> errorText_;
    bool isComputing_ = false;
    qint64 gen_ = 0;
    QPointer<Run> currentTask_;
};

} // namespace nookly
