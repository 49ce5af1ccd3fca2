#pragma once

#include "platform/NewFileBatch.h"

#include <QByteArray>
#include <QString>

namespace nookly {

// Where the files of one image set are written: a hidden folder beside the image set's path,
// moved into place only once every file is written and on disk. It is removed when the export
// fails before that, so a failure at any point leaves the old image set as it was and nothing
// half written behind. Failures are thrown as Error naming the image set's own path.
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
    // removed. The entry that puts it there is made durable by the caller (syncFolderEntries
    // of the parent folder).
    void moveIntoPlace();

  private:
    QString final_;
    QString path_; // empty once moved into place
    NewFileBatch files_;
};

} // namespace nookly
