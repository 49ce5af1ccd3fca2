#pragma once

// A full disk for the duration of a scope, without root and without a fault seam in the code
// under test: the kernel refuses every write beyond `bytes` of a file (RLIMIT_FSIZE), the
// way a full disk does, short writes included.

#include <csignal>

#include <sys/resource.h>

namespace nookly::test {

class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // The signal would end the process; the write's error is what is under test.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace nookly::test
