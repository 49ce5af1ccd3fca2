#pragma once

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace nookly {

// New files in one folder, written one after the other and made durable together. Each file's
// write-back starts as soon as it is written, so sync() mostly finds the data on its way: it
// waits for the disk about once for all the files, where syncing each file in turn waits once
// per file. Unlike syncfs it waits only for these files, never for what other programs have
// written to the same disk.
class NewFileBatch {
  public:
    explicit NewFileBatch(QString folder);

    // Creates `fileName` in the folder (nothing may stand there) holding `bytes`. Returns the
    // system's reason for a failure (a full disk, which may also write part of the bytes) or an
    // empty text; a file that could not be written whole is removed again.
    QString write(const QString &fileName, const QByteArray &bytes);

    // Waits until every file written and the folder's entries are on disk. Returns the system's
    // reason for a failure, also one the disk reported only now (such as a full disk), or an
    // empty text.
    QString sync();

  private:
    QString folder_;
    std::vector<FileDescriptor> files_; // open until synced, so no write-back error goes unseen
};

} // namespace nookly
