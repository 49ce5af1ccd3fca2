#pragma once

#include "platform/RegularFile.h"

#include <QSet>

#include <mutex>

namespace nookly {

size_t qHash(const FileIdentity &file, size_t seed = 0);

// The files the decoder refused in one load (they hung it, crashed it, ran it out of memory or
// did not draw), so that a file given twice in it (alone and in its folder) costs its time
// limit once and gets one verdict. A file counts as the same while its device, inode, size and
// modification time are: an edited or replaced file is vetted anew. Shared by the load's threads.
class RefusedFiles {
  public:
    bool contains(const FileIdentity &file) const;
    void add(const FileIdentity &file);
    void clear();

  private:
    mutable std::mutex mutex_;
    QSet<FileIdentity> files_;
};

} // namespace nookly
