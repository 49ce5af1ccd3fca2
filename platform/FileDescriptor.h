#pragma once

#include <unistd.h>

namespace nookly {

// An open file descriptor, closed when it goes. close() is there for callers that must see its
// error: some file systems report a failed write only then (NFS writes back at close).
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { close(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor(FileDescriptor &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor &operator=(FileDescriptor &&) = delete;

    int get() const { return fd_; }

    // 0, or -1 with errno set; closing twice is a no-op.
    int close()
    {
        if (fd_ < 0)
            return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

} // namespace nookly
