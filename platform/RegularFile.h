#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nookly {

// What tells one file from another, and a file from its later self: the device and inode it
// lives in, its size, its modification time and its change time (nanoseconds). The change time
// is set by the system at every write and cannot be set back, so a file rewritten in place
// with its old size and modification time put back (touch -r) is still seen as changed.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The identity of a regular file (symbolic links followed); none for anything else.
std::optional<FileIdentity> regularFileIdentity(const QString &path);

// Whether `path` names a regular file (symbolic links followed). Only the file's status is
// read, so a FIFO, socket or device is never opened and the call never blocks on one.
bool isRegularFile(const QString &path);

// The whole content of a regular file of at most `maxBytes` bytes; none for anything else
// (missing, unreadable, not a regular file, or larger). The file is opened without blocking
// and its type is checked again on the open descriptor, so a file swapped for a FIFO between
// the check and the open is still refused. `identity`, when given, receives the identity of the
// file that was read, taken on the open descriptor.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes,
                                          FileIdentity *identity = nullptr);

} // namespace nookly
