/*
 * Counts the bytes that running decodes have reserved, under one mutex. A Grant takes its bytes
 * when built and gives them back when destroyed, which wakes every waiting taker. A reservation
 * above smallBytes waits until it fits under capacity or nothing at all is reserved.
 */
#include "platform/DecodeAllowance.h"

#include <algorithm>

namespace nookly {

DecodeAllowance &DecodeAllowance::shared()
{
    static DecodeAllowance allowance(defaultBytes);
    return allowance;
}

DecodeAllowance::DecodeAllowance(qint64 bytes) : capacity_(bytes) {}

DecodeAllowance::Grant::Grant(DecodeAllowance &allowance, qint64 bytes)
    : allowance_(allowance), bytes_(std::max<qint64>(bytes, 0))
{
    allowance_.take(bytes_);
}

DecodeAllowance::Grant::~Grant()
{
    allowance_.give(bytes_);
}

qint64 DecodeAllowance::reserved() const
{
    const std::lock_guard lock(mutex_);
    return reserved_;
}

void DecodeAllowance::take(qint64 bytes)
{
    std::unique_lock lock(mutex_);
    // Small requests skip the wait, so they may push reserved_ past capacity_.
    if (bytes > smallBytes)
        released_.wait(lock, [&] { return reserved_ == 0 || reserved_ + bytes <= capacity_; });
    reserved_ += bytes;
}

void DecodeAllowance::give(qint64 bytes)
{
    {
        const std::lock_guard lock(mutex_);
        reserved_ -= bytes;
    }
    released_.notify_all();
}

} // namespace nookly
