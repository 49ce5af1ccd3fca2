#include "platform/RefusedFiles.h"

#include <QHashFunctions>

namespace nookly {

RefusedFiles &RefusedFiles::shared()
{
    // Never destroyed: loading threads may still ask while the process exits.
    static RefusedFiles *const files = new RefusedFiles;
    return *files;
}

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
