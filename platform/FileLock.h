#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

#include <chrono>

namespace nookly {

// An advisory lock (flock) on a lock file of its own, held for the life of the object, so that
// processes sharing one data folder take turns at a read-modify-write of a file there. The
// kernel lets it go when the process ends, however it ends: a crash leaves no stale lock.
class FileLock {
  public:
    enum class State {
        locked,      // this object holds the lock
        busy,        // another holder kept it for the whole patience
        unavailable, // the lock file could not be opened (no folder, no access, not a file)
    };

    // Waits up to `patience` for the lock on `path`, creating the file when missing.
    FileLock(const QString &path, std::chrono::milliseconds patience);

    State state() const { return state_; }

  private:
    FileDescriptor fd_;
    State state_ = State::unavailable;
};

} // namespace nookly
