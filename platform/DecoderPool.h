#pragma once

#include "platform/DecoderProcess.h"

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

    // DecoderProcess::examine on an idle decoder.
    std::optional<vectorexamination::Examination> examine(const QByteArray &bytes, const QString &formatHint);

    int size() const { return int(decoders_.size()); }
    // How many decoder processes have been started in all.
    int starts() const;

  private:
    std::vector<std::unique_ptr<DecoderProcess>> decoders_;
    std::mutex mutex_;
    std::condition_variable idleChanged_;
    std::vector<DecoderProcess *> idle_;
};

} // namespace nookly
