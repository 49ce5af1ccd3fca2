#pragma once

#include "platform/NewFileBatch.h"

#include <QByteArray>
#include <QString>

namespace nookly {

class Error;

// Where the files of one image set are written: a hidden folder beside the image set's path,
// moved into place only once every file is written and on disk. A failure at any point leaves
// the old image set as it was and nothing half written behind, or says what was left where.
// Failures are thrown as Error naming the image set's own path.
class StagingFolder {
  public:
    explicit StagingFolder(const QString &imagesetPath);
    ~StagingFolder();
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;

    // A new file in the folder; errors name it where it was meant to go.
    void write(const QString &fileName, const QByteArray &bytes);

    // Every file written and the folder's entries reach the disk together, then the folder
    // takes the place of whatever stands at the image set's path in one step, and that is
    // removed. What stands there is first checked to be removable whole: when it is not (a
    // folder inside it that may not be removed), nothing is replaced and the export fails. The
    // entry that puts the new set in place is made durable by the caller (syncFolderEntries
    // of the parent folder).
    void moveIntoPlace();

    // Removes the folder after `failure` and throws `failure` on, or, when the folder cannot
    // be removed, a failure that says so too: a hidden folder is never left behind unreported.
    [[noreturn]] void abandon(const Error &failure);

  private:
    QString final_;
    QString path_; // empty once moved into place or removed
    NewFileBatch files_;
};

} // namespace nookly
