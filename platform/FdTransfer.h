#pragma once

#include <cerrno>
#include <cstddef>

#include <sys/types.h> // ssize_t

namespace nookly {

// Moves `size` bytes through `step(done, left)`: one read(2)- or send(2)-like call for at most
// `left` bytes after the first `done`, returning what that call returns. A short count is followed
// by another step; a call interrupted by a signal (EINTR) or with nothing ready yet (EAGAIN, only
// seen on non-blocking calls) is made again. False as soon as a step fails or moves nothing, which
// is also how a step gives up (return 0).
template <typename Step> bool transferFully(size_t size, Step step)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done, size - done);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace nookly
