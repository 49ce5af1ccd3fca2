#pragma once

#include "platform/DecoderProcess.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace nookly {

// A few decoder processes, so that the loading threads vet vector files side by side: a folder
// of twenty looping PDFs, each held to the decoder's time limit, takes a fraction of twenty
// limits. A caller takes whichever decoder is idle and waits while all are busy.
class DecoderPool {
  public:
    DecoderPool(int size, const QString &program, DecoderProcess::Limits limits);
    DecoderPool(const DecoderPool &) = delete;
    DecoderPool &operator=(const DecoderPool &) = delete;

    // The process-wide pool, as many decoders as loading threads (DecoderPool::defaultSize).
    static DecoderPool &shared();
    // One decoder per loading thread: the machine's cores, at least 2 and at most 4.
    static int defaultSize();

    // DecoderProcess::examine on an idle decoder. A file that runs past its processor time is
    // examined once more before it is refused. The limit counts the decoder's own processor
    // time and a decoder vets one file at a time, so the files vetted beside it change nothing
    // and need not wait meanwhile. A crash counts at once. `cancelled`, when set by then, skips the second
    // try: its load is thrown away.
    // `workingBytes` as for DecoderProcess::examine.
    std::optional<vectorExamination::Examination> examine(const QByteArray &bytes, const QString &formatHint,
                                                          const std::atomic<bool> *cancelled = nullptr,
                                                          quint64 workingBytes = 0);

    // From any thread, at quit: every decoder ends at once and none starts again; examinations
    // under way and to come give no answer.
    void close();

    int size() const { return int(decoders_.size()); }
    // How many decoder processes have been started in all.
    int starts() const;

  private:
    DecoderProcess *acquire();
    void release(DecoderProcess *decoder);

    std::vector<std::unique_ptr<DecoderProcess>> decoders_;
    std::mutex mutex_;
    std::condition_variable idleChanged_;
    std::vector<DecoderProcess *> idle_;
    bool closed_ = false;
};

} // namespace nookly
