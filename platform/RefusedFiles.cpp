#include "platform/RefusedFiles.h"

#include <QHashFunctions>

namespace nookly {

bool RefusedFiles::contains(const FileIdentity &file) const
{
    const std::lock_guard lock(mutex_);
    return files_.contains(file);
}

void RefusedFiles::add(const FileIdentity &file)
{
    const std::lock_guard lock(mutex_);
    files_.insert(file);
}

void RefusedFiles::clear()
{
    const std::lock_guard lock(mutex_);
    files_.clear();
}

size_t qHash(const FileIdentity &file, size_t seed)
{
    return qHashMulti(seed, file.device, file.inode, file.size, file.modifiedNs);
}

} // namespace nookly
