#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nookly {

// Whether `path` names a regular file (symbolic links followed). Only the file's status is
// read, so a FIFO, socket or device is never opened and the call never blocks on one.
bool isRegularFile(const QString &path);

// The whole content of a regular file of at most `maxBytes` bytes; none for anything else
// (missing, unreadable, not a regular file, or larger). The file is opened without blocking
// and its type is checked again on the open descriptor, so a file swapped for a FIFO between
// the check and the open is still refused.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

} // namespace nookly
