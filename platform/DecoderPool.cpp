#include "platform/DecoderPool.h"

#include <QThread>

#include <algorithm>

namespace nookly {

DecoderPool::DecoderPool(int size, const QString &program, DecoderProcess::Limits limits)
{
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

DecoderProcess *DecoderPool::acquire(bool alone)
{
    std::unique_lock lock(mutex_);
    if (alone) {
        // Second tries go before first ones, so a stream of new files cannot hold one back.
        ++aloneWaiting_;
        idleChanged_.wait(lock, [this] { return closed_ || (busy_ == 0 && !aloneRunning_); });
        --aloneWaiting_;
        if (closed_)
            return nullptr;
        aloneRunning_ = true;
    } else {
        idleChanged_.wait(
            lock, [this] { return closed_ || (aloneWaiting_ == 0 && !aloneRunning_ && !idle_.empty()); });
        if (closed_)
            return nullptr;
    }
    DecoderProcess *decoder = idle_.back();
    idle_.pop_back();
    ++busy_;
    return decoder;
}

void DecoderPool::release(DecoderProcess *decoder, bool alone)
{
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(decoder);
        --busy_;
        if (alone)
            aloneRunning_ = false;
    }
    idleChanged_.notify_all();
}

std::optional<vectorExamination::Examination> DecoderPool::examine(const QByteArray &bytes,
                                                                   const QString &formatHint,
                                                                   const std::atomic<bool> *cancelled,
                                                                   quint64 workingBytes)
{
    std::optional<vectorExamination::Examination> answer;
    DecoderProcess::Failure failure = DecoderProcess::Failure::none;
    for (const bool alone : {false, true}) {
        DecoderProcess *decoder = acquire(alone);
        if (!decoder)
            return std::nullopt;
        answer = decoder->examine(bytes, formatHint, &failure, workingBytes);
        release(decoder, alone);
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
