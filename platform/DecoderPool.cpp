/*
 * Owns a fixed set of DecoderProcess objects and lends each to one caller at a time. acquire
 * blocks on a condition variable until the idle list has a decoder or the pool is closed; release
 * puts the decoder back and wakes one waiter. examine wraps a decoder's examination in acquire and
 * release and tries once more after a timeout. close sets the closed flag under the mutex before
 * closing every decoder, so waiting and later callers get no decoder.
 */
#include "platform/DecoderPool.h"

#include <QThread>

#include <algorithm>

namespace nookly {

DecoderPool::DecoderPool(int size, const QString &program, DecoderProcess::Limits limits)
{
    // At least one decoder is made, even for a size of 0 or less.
    for (int i = 0; i < std::max(size, 1); ++i) {
        decoders_.push_back(std::make_unique<DecoderProcess>(program, limits));
        idle_.push_back(decoders_.back().get());
    }
}

DecoderPool &DecoderPool::shared()
{
    // Never destroyed: each decoder ends by itself when the application's end of its socket
    // closes, at exit or when the application is killed.
    static DecoderPool *const pool =
        new DecoderPool(defaultSize(), DecoderProcess::defaultProgram(), DecoderProcess::Limits());
    return *pool;
}

int DecoderPool::defaultSize()
{
    return std::clamp(QThread::idealThreadCount(), 2, 4);
}

DecoderProcess *DecoderPool::acquire()
{
    std::unique_lock lock(mutex_);
    // Closing wins over an idle decoder: once closed_ is set, no caller gets one.
    idleChanged_.wait(lock, [this] { return closed_ || !idle_.empty(); });
    if (closed_)
        return nullptr;
    DecoderProcess *decoder = idle_.back();
    idle_.pop_back();
    return decoder;
}

void DecoderPool::release(DecoderProcess *decoder)
{
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(decoder);
    }
    idleChanged_.notify_one();
}

std::optional<vectorExamination::Examination> DecoderPool::examine(const QByteArray &bytes,
                                                                   const QString &formatHint,
                                                                   const std::atomic<bool> *cancelled,
                                                                   quint64 workingBytes)
{
    std::optional<vectorExamination::Examination> answer;
    DecoderProcess::Failure failure = DecoderProcess::Failure::none;
    for (int attempt = 0; attempt < 2; ++attempt) {
        DecoderProcess *decoder = acquire();
        if (!decoder)
            return std::nullopt;
        answer = decoder->examine(bytes, formatHint, &failure, workingBytes);
        release(decoder);
        // Only a timeout earns a second try, which may land on another decoder; the answer of the
        // last try is returned.
        if (failure != DecoderProcess::Failure::timedOut || (cancelled && *cancelled))
            break;
    }
    return answer;
}

void DecoderPool::close()
{
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
    }
    idleChanged_.notify_all();
    for (const auto &decoder : decoders_)
        decoder->close();
}

int DecoderPool::starts() const
{
    int total = 0;
    for (const auto &decoder : decoders_)
        total += decoder->starts();
    return total;
}

} // namespace nookly
