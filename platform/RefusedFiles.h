#pragma once

#include "platform/RegularFile.h"
#include "platform/VectorExamination.h"

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace nookly {

size_t qHash(const FileIdentity &file, size_t seed = 0);

// The vetting verdicts of one load, so that a file given twice in it (alone and in its folder)
// costs its time limit once and gets one verdict, also when both copies reach the loading
// threads at the same moment: the second waits for the first's answer. The files refused are
// remembered for the rest of the load; a file counts as the same while its identity does, so
// an edited or replaced file is vetted anew. Shared by the load's threads.
class RefusedFiles {
  public:
    using Examine = std::function<std::optional<vectorExamination::Examination>()>;

    bool contains(const FileIdentity &file) const;
    // `examine`'s answer, or the answer of the thread already vetting the same file.
    std::optional<vectorExamination::Examination> vet(const FileIdentity &file, const Examine &examine);

  private:
    struct Pending {
        bool done = false;
        std::optional<vectorExamination::Examination> answer;
    };

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    QSet<FileIdentity> files_;
    QHash<FileIdentity, std::shared_ptr<Pending>> pending_;
};

} // namespace nookly
