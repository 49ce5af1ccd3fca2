// The files of a new image set are on disk before the set takes the old one's place: should the
// machine stop right after the swap, the path holds either the old set or the whole new one.
//
// The order is watched at the system calls themselves: this test program defines fsync,
// fdatasync and renameat2, which the code under test (linked statically into it) calls in
// place of the C library's, and each records its call before passing it on.

#include "export/IconExporter.h"
#include "tests/export/ExportedFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

struct Call {
    enum Kind { sync, rename } kind;
    QString path; // the file synced, or the entry renamed
    QString to;
};

std::atomic_bool recording{false};
std::mutex callsMutex;
std::vector<Call> calls;

QString pathOfDescriptor(int fd)
{
    char buffer[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

void record(Call call)
{
    const std::lock_guard lock(callsMutex);
    calls.push_back(std::move(call));
}

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (recording)
        record({Call::sync, pathOfDescriptor(fd), {}});
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (recording)
        record({Call::sync, pathOfDescriptor(fd), {}});
    return real(fd);
}

extern "C" int renameat2(int fromFd, const char *from, int toFd, const char *to, unsigned int flags) noexcept
{
    static const auto real = next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2");
    if (recording)
        record({Call::rename, QFile::decodeName(from), QFile::decodeName(to)});
    return real(fromFd, from, toFd, to, flags);
}

namespace nookly {
namespace {

TEST(StagedSyncTest, EveryStagedFileAndTheStagingFolderAreSyncedBeforeTheSwap)
{
    QTemporaryDir dir;
    const QString set = dir.filePath(QStringLiteral("Star.imageset"));
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.displayName = QStringLiteral("Star");
    candidate.derivation = Derivation::sourceRaster;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    candidate.image = Image::fromBitmap(red);

    // A new set, then one replacing it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "new" : "replacing");
        {
            const std::lock_guard lock(callsMutex);
            calls.clear();
        }
        recording = true;
        IconExporter::exportImageset(candidate, QUrl::fromLocalFile(set), QStringLiteral("Star"), {});
        recording = false;

        const std::lock_guard lock(callsMutex);
        // The swap: the hidden staging folder renamed onto the image set's path.
        const auto swap = std::find_if(calls.begin(), calls.end(), [&](const Call &call) {
            return call.kind == Call::rename && call.to == set &&
                   call.path.contains(QStringLiteral("/.nookly-"));
        });
        ASSERT_NE(swap, calls.end());
        const QString staging = swap->path;
        QStringList syncedBefore;
        for (auto call = calls.begin(); call != swap; ++call) {
            if (call->kind == Call::sync)
                syncedBefore << call->path;
        }
        for (const QString &file : test::exported::entriesIn(set))
            EXPECT_TRUE(syncedBefore.contains(staging + u'/' + file)) << file.toStdString();
        EXPECT_TRUE(syncedBefore.contains(staging)) << "the staging folder's entries";
    }
}

} // namespace
} // namespace nookly
