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

std::optional<vectorexamination::Examination> DecoderPool::examine(const QByteArray &bytes,
                                                                   const QString &formatHint)
{
    DecoderProcess *decoder = nullptr;
    {
        std::unique_lock lock(mutex_);
        idleChanged_.wait(lock, [this] { return !idle_.empty(); });
        decoder = idle_.back();
        idle_.pop_back();
    }
    std::optional<vectorexamination::Examination> answer = decoder->examine(bytes, formatHint);
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(decoder);
    }
    idleChanged_.notify_one();
    return answer;
}

int DecoderPool::starts() const
{
    int total = 0;
    for (const auto &decoder : decoders_)
        total += decoder->starts();
    return total;
}

} // namespace nookly
