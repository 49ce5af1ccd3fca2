/*
 * Runs both pathSwap routines, a single exchange and a fallback of two renames, through the same
 * cases in temporary folders. A fresh folder must take the path's place. Whatever stood there (a
 * folder, a file or a symbolic link) must survive whole under a hidden sibling name, reported
 * through the out-parameter. An empty path must displace nothing, and a missing fresh folder must
 * return ENOENT and leave everything as it was. makeHiddenSibling is checked on its own for
 * distinct new folders and for a missing parent.
 */
#include "platform/PathSwap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace nookly {
namespace {

// ASSERT_TRUE in a void helper leaves only this helper on failure; the calling test goes on, and
// its later reads then see "(none)".
void writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Gives the marker "(none)" when the file cannot be opened, so a missing file fails with a
// readable value instead of an empty one.
QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

using Swap = int (*)(const QString &, const QString &, QString &);

// The exchange in one step, and the two renames that stand in for it where a file system
// cannot exchange: both must give the same outcome.
const std::pair<const char *, Swap> swaps[] = {
    {"exchange", &pathSwap::swapIntoPlace},
    {"two renames", &pathSwap::swapIntoPlaceByRenames},
};

TEST(PathSwapTest, TheFreshFolderTakesThePlaceOfWhateverStoodThereWhichStaysWholeElsewhere)
{
    // Each kind of entry that can stand at the path: place sets it up, and read finds "old"
    // wherever the swap moved it. The outside path is used only by the link case, as its target.
    struct Occupant {
        const char *label;
        std::function<void(const QString &path, const QString &outside)> place;
        QByteArray (*read)(const QString &displaced); // what the displaced entry still holds
    };
    const Occupant occupants[] = {
        {"a folder",
         [](const QString &path, const QString &) {
             ASSERT_TRUE(QDir().mkpath(path));
             writeText(path + QStringLiteral("/old.txt"), "old");
         },
         [](const QString &displaced) { return readText(displaced + QStringLiteral("/old.txt")); }},
        {"a file", [](const QString &path, const QString &) { writeText(path, "old"); },
         [](const QString &displaced) { return readText(displaced); }},
        {"a link, moved as the link",
         [](const QString &path, const QString &outside) {
             writeText(outside, "old");
             ASSERT_TRUE(QFile::link(outside, path));
         },
         [](const QString &displaced) {
             // Follows the link only after checking it is still a link, so a swap that copied or
             // resolved it fails with "not the link".
             return QFileInfo(displaced).isSymLink() ? readText(displaced) : QByteArray("not the link");
         }},
    };
    for (const auto &[swapLabel, swap] : swaps) {
        for (const Occupant &occupant : occupants) {
            SCOPED_TRACE(std::string(swapLabel) + ", " + occupant.label);
            // A new QTemporaryDir for every case, removed with its contents at the end of the loop
            // body, so no case sees another's leftovers.
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("Star.imageset"));
            occupant.place(path, dir.filePath(QStringLiteral("outside")));
            const QString fresh = dir.filePath(QStringLiteral(".fresh"));
            ASSERT_TRUE(QDir().mkpath(fresh));
            writeText(fresh + QStringLiteral("/new.txt"), "new");

            QString displaced;
            // Zero means success; failures come back as errno values, as the ENOENT check in the
            // next test shows.
            ASSERT_EQ(swap(fresh, path, displaced), 0);
            EXPECT_EQ(readText(path + QStringLiteral("/new.txt")), QByteArray("new"));
            ASSERT_FALSE(displaced.isEmpty());
            // The old entry is hidden beside the new one under a dot-name, not deleted.
            EXPECT_TRUE(QFileInfo(displaced).fileName().startsWith(u'.')) << displaced.toStdString();
            EXPECT_EQ(occupant.read(displaced), QByteArray("old"));
            // Only the link case creates outside; its target must still hold "old", since the swap
            // moves the link, not the file it points to.
            if (QFileInfo::exists(dir.filePath(QStringLiteral("outside")))) {
                EXPECT_EQ(readText(dir.filePath(QStringLiteral("outside"))), QByteArray("old"));
            }
        }
    }
}

TEST(PathSwapTest, NothingAtThePathIsNothingDisplacedAndAFailedSwapChangesNothing)
{
    for (const auto &[swapLabel, swap] : swaps) {
        SCOPED_TRACE(swapLabel);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Star.imageset"));
        const QString fresh = dir.filePath(QStringLiteral(".fresh"));
        ASSERT_TRUE(QDir().mkpath(fresh));
        // Preset to a non-empty value to show that the swap clears displaced when nothing stood at
        // the path.
        QString displaced = QStringLiteral("stale");
        ASSERT_EQ(swap(fresh, path, displaced), 0);
        EXPECT_TRUE(displaced.isEmpty());
        EXPECT_TRUE(QFileInfo(path).isDir());
        // The fresh folder was moved, not copied: its old name is gone.
        EXPECT_FALSE(QFileInfo::exists(fresh));

        // A fresh folder that is not there: the old entry stays where and as it was.
        writeText(path + QStringLiteral("/old.txt"), "old");
        // .gone was never created, so the swap fails with ENOENT.
        EXPECT_EQ(swap(dir.filePath(QStringLiteral(".gone")), path, displaced), ENOENT);
        EXPECT_EQ(readText(path + QStringLiteral("/old.txt")), QByteArray("old"));
        // QDir::Hidden is needed to list dot-names; only Star.imageset may remain, so the failed
        // swap left no hidden sibling behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Star.imageset"});
    }
}

TEST(PathSwapTest, HiddenSiblingsAreNewFoldersBesideThePath)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Star.imageset"));
    int error = -1;
    // Two calls for the same path; error starts at -1, so the check below shows that success
    // writes 0.
    const QString first = pathSwap::makeHiddenSibling(path, error);
    const QString second = pathSwap::makeHiddenSibling(path, error);
    EXPECT_EQ(error, 0);
    for (const QString &sibling : {first, second}) {
        EXPECT_EQ(QFileInfo(sibling).absolutePath(), dir.path());
        EXPECT_TRUE(QFileInfo(sibling).fileName().startsWith(u'.'));
        EXPECT_TRUE(QFileInfo(sibling).isDir());
    }
    EXPECT_NE(first, second);
    // With a missing parent folder, the result is empty and error carries ENOENT.
    EXPECT_TRUE(
        pathSwap::makeHiddenSibling(dir.filePath(QStringLiteral("missing/Star.imageset")), error).isEmpty());
    EXPECT_EQ(error, ENOENT);
}

} // namespace
} // namespace nookly
