/*
 * Runs one examination per file identity at a time. The first caller registers a Pending entry and
 * runs the examination outside the lock, while later callers for the same identity wait on the
 * condition variable until it is marked done. Only a rejected verdict is kept in files_; other
 * answers go to the waiters and are forgotten, so a later call examines again.
 */
#include "platform/RefusedFiles.h"

#include <QHashFunctions>

namespace nookly {

bool RefusedFiles::contains(const FileIdentity &file) const
{
    const std::lock_guard lock(mutex_);
    return files_.contains(file);
}

std::optional<vectorExamination::Examination> RefusedFiles::vet(const FileIdentity &file,
                                                                const Examine &examine)
{
    std::unique_lock lock(mutex_);
    // A file already refused gets a default-constructed Examination without being examined again.
    if (files_.contains(file))
        return vectorExamination::Examination{};
    if (const std::shared_ptr<Pending> pending = pending_.value(file)) {
        // Bounded: the vetting thread's examination ends within the decoder's limits.
        answered_.wait(lock, [&] { return pending->done; });
        return pending->answer;
    }
    const auto pending = std::make_shared<Pending>();
    pending_.insert(file, pending);
    // With the lock released, other files can be vetted while examine runs, and callers for this
    // file wait on the pending entry.
    lock.unlock();

    std::optional<vectorExamination::Examination> answer;
    try {
        answer = examine();
    } catch (...) {
        // Waiting threads must not wait for ever; they learn nothing either.
        lock.lock();
        pending->done = true;
        pending_.remove(file);
        answered_.notify_all();
        throw;
    }

    lock.lock();
    if (answer && answer->verdict == vectorExamination::Verdict::rejected)
        files_.insert(file);
    pending->answer = answer;
    pending->done = true;
    pending_.remove(file);
    answered_.notify_all();
    return answer;
}

size_t qHash(const FileIdentity &file, size_t seed)
{
    return qHashMulti(seed, file.device, file.inode, file.size, file.modifiedNs);
}

} // namespace nookly
