/*
 * Tests entryremoval's two calls on a temporary tree. obstacle reports the first entry that cannot
 * be removed and removes nothing. removeEntry removes what it can and returns the Failure that
 * stopped it, or nullopt when everything went. mark sets Linux inode flags through ioctl to make
 * an entry unremovable, and the table test skips where that is refused. Symbolic links are checked
 * to go without their targets.
 */
#include "platform/EntryRemoval.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace nookly {
namespace {

// Sets or clears a chattr mark; false where the file system or the process cannot.
bool mark(const QString &path, int flag, bool on)
{
    // O_NONBLOCK keeps the open from waiting on a special file; read-only access is enough for the
    // flag ioctls, which work on folders as well as files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the one bit changes; every other flag read back is written again as it was.
        flags = on ? (flags | flag) : (flags & ~flag);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // The descriptor is closed whether or not either ioctl succeeded.
    if (fd >= 0)
        ::close(fd);
    return done;
}

void touch(const QString &path)
{
    QFile file(path);
    // An empty file is enough, closed when file leaves scope; an ASSERT failing in this void
    // helper ends only the helper, not the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(EntryRemovalTest, WhatCannotGoIsFoundBeforehandAndNamedWhenRemovalStopsThere)
{
    struct Row {
        const char *label;
        const char *marked; // inside the tree
        int flag;
    };
    const Row rows[] = {
        {"an immutable folder", "set/sub", FS_IMMUTABLE_FL},
        {"an append-only folder with a file in it", "set/sub", FS_APPEND_FL},
        {"an immutable file", "set/sub/file", FS_IMMUTABLE_FL},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        QTemporaryDir dir;
        const QString set = dir.filePath(QStringLiteral("set"));
        ASSERT_TRUE(QDir().mkpath(set + QStringLiteral("/sub")));
        touch(set + QStringLiteral("/a.png"));
        touch(set + QStringLiteral("/sub/file"));
        const QString marked = dir.filePath(QLatin1String(row.marked));
        // GTEST_SKIP returns from the whole test, so the remaining rows are skipped too.
        if (!mark(marked, row.flag, true))
            GTEST_SKIP() << "no chattr marks here (not root, or a file system without them)";

        const std::optional<entryremoval::Failure> found = entryremoval::obstacle(set);
        ASSERT_TRUE(found.has_value());
        // The marked entry refuses with EPERM, and the reported path is the marked entry or one
        // under it, such as set/sub/file inside the append-only folder.
        EXPECT_EQ(found->error, EPERM);
        EXPECT_TRUE(found->path.startsWith(set + QStringLiteral("/sub"))) << found->path.toStdString();
        EXPECT_TRUE(QFile::exists(set + QStringLiteral("/a.png"))) << "the check removes nothing";

        // Removing anyway takes all that can go and names what stopped it.
        const std::optional<entryremoval::Failure> left = entryremoval::removeEntry(set);
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->error, EPERM);
        EXPECT_FALSE(QFile::exists(set + QStringLiteral("/a.png")));
        // Clearing the mark lets the second removal finish, and lets QTemporaryDir delete its
        // folder afterwards.
        mark(marked, row.flag, false);
        EXPECT_EQ(entryremoval::removeEntry(set), std::nullopt);
        EXPECT_FALSE(QFile::exists(set));
    }
}

TEST(EntryRemovalTest, LinksAreRemovedAsLinksAndNothingIsNoFailure)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    ASSERT_TRUE(QDir().mkpath(target));
    touch(target + QStringLiteral("/kept.txt"));
    const QString set = dir.filePath(QStringLiteral("set"));
    ASSERT_TRUE(QDir().mkpath(set));
    // The link points outside the set at a folder holding a file, so removal must unlink the link
    // itself rather than walk into the target.
    ASSERT_TRUE(QFile::link(target, set + QStringLiteral("/link")));
    EXPECT_EQ(entryremoval::obstacle(set), std::nullopt);
    EXPECT_EQ(entryremoval::removeEntry(set), std::nullopt);
    EXPECT_FALSE(QFile::exists(set));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/kept.txt")));
    // The set no longer exists, yet the result is still nullopt: a missing entry counts as
    // removed.
    EXPECT_EQ(entryremoval::removeEntry(set), std::nullopt);
}

} // namespace
} // namespace nookly
