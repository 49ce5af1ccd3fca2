// An export writes one picture at every scale, and replacing an image set either succeeds whole
// or says what stopped it, leaving no hidden folder behind unreported.

#include "export/IconExporter.h"
#include "platform/DrawingCache.h"
#include "platform/Error.h"
#include "platform/RegularFile.h"
#include "tests/export/ExportedFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nookly {
namespace {

using test::exported::entriesIn;

QImage filled(int side, QColor colour)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QByteArray bmpOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Rewrites the file's bytes in place (same inode) and puts its modification time back, as
// `touch -r` from a copy of the old file would.
void rewriteKeepingTimes(const QString &path, const QByteArray &bytes)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0), bytes.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

QRgb centreOf(const QString &png)
{
    const QImage image(png);
    return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
}

class ExportIntegrityTest : public ::testing::Test {
  protected:
    QString setPath() const { return dir.filePath(QStringLiteral("Star.imageset")); }
    QUrl setUrl() const { return QUrl::fromLocalFile(setPath()); }

    QTemporaryDir dir;
};

TEST_F(ExportIntegrityTest, AFileEditedInPlaceKeepingSizeAndTimesIsSeenAndNeverMixedIntoOneSet)
{
    const QString source = dir.filePath(QStringLiteral("icon.bmp"));
    const QByteArray red = bmpOf(filled(64, Qt::red));
    const QByteArray green = bmpOf(filled(64, Qt::green));
    ASSERT_EQ(red.size(), green.size());
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(red);
    }
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.url = QUrl::fromLocalFile(source);
    candidate.displayName = QStringLiteral("Star");
    candidate.derivation = Derivation::sourceRaster;
    candidate.image = Image::fromFile(source);
    ASSERT_FALSE(candidate.image.isNull());
    const std::optional<FileIdentity> loaded = regularFileIdentity(source);

    // While its picture is in memory the export draws every scale from it, whatever the file
    // holds now.
    candidate.image.render(QSize(16, 16)); // as the views draw it
    rewriteKeepingTimes(source, green);
    const std::optional<FileIdentity> edited = regularFileIdentity(source);
    ASSERT_TRUE(loaded && edited);
    EXPECT_EQ(edited->inode, loaded->inode);
    EXPECT_EQ(edited->size, loaded->size);
    EXPECT_EQ(edited->modifiedNs, loaded->modifiedNs);
    EXPECT_NE(*edited, *loaded) << "the edit in place is seen";

    IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), {});
    for (const char *scale : {"1", "2", "3"})
        EXPECT_EQ(centreOf(setPath() + "/Star@" + scale + "x.png"), qRgb(255, 0, 0)) << scale;

    // Once the picture has left the memory budget it cannot be had again: the export fails
    // with the old set as it was, rather than writing the new picture at some scales (and the
    // old one, still drawn at 16 pixels, at the others).
    DrawingCache::decodedPictures().clear();
    const QStringList before = entriesIn(setPath());
    try {
        IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), {});
        ADD_FAILURE() << "reported as exported";
    } catch (const Error &error) {
        EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("Star")));
    }
    EXPECT_EQ(entriesIn(setPath()), before);
    for (const char *scale : {"1", "2", "3"})
        EXPECT_EQ(centreOf(setPath() + "/Star@" + scale + "x.png"), qRgb(255, 0, 0)) << scale;

    // Loaded again, the new picture is written at every scale, the file read once.
    candidate.image = Image::fromFile(source);
    DrawingCache::decodedPictures().clear();
    IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), {});
    for (const char *scale : {"1", "2", "3"})
        EXPECT_EQ(centreOf(setPath() + "/Star@" + scale + "x.png"), qRgb(0, 255, 0)) << scale;
}

// A folder inside the old image set that may not be removed: marked immutable where this
// process could remove it anyway (root), else without write permission.
class Unremovable {
  public:
    explicit Unremovable(const QString &folder) : path_(folder)
    {
        if (::geteuid() != 0) {
            ::chmod(QFile::encodeName(path_).constData(), 0555);
            made_ = true;
            return;
        }
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            made_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            immutable_ = made_;
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~Unremovable()
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (immutable_ && fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0)
            ::close(fd);
        ::chmod(QFile::encodeName(path_).constData(), 0755);
    }
    bool made() const { return made_; }
    int error() const { return immutable_ ? EPERM : EACCES; }

  private:
    QString path_;
    bool made_ = false;
    bool immutable_ = false;
};

TEST_F(ExportIntegrityTest, AnOldSetThatCannotBeRemovedWholeFailsTheExportAndLeavesNothingBehind)
{
    ASSERT_TRUE(QDir().mkpath(setPath() + QStringLiteral("/locked")));
    for (const char *name : {"Old@1x.png", "locked/kept.txt"}) {
        QFile file(setPath() + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name);
    }
    const Unremovable locked(setPath() + QStringLiteral("/locked"));
    if (!locked.made())
        GTEST_SKIP() << "this file system cannot mark a folder immutable";

    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.displayName = QStringLiteral("Star");
    candidate.derivation = Derivation::sourceRaster;
    candidate.image = Image::fromBitmap(filled(8, Qt::red));
    try {
        IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), {});
        ADD_FAILURE() << "reported as exported";
    } catch (const Error &error) {
        // The reason first, then the folder that stopped it.
        const QString description = error.localizedDescription();
        EXPECT_TRUE(description.startsWith(QString::fromLocal8Bit(std::strerror(locked.error()))))
            << description.toStdString();
        EXPECT_TRUE(description.contains(setPath() + QStringLiteral("/locked"))) << description.toStdString();
    }
    EXPECT_EQ(entriesIn(setPath()), (QStringList{"Old@1x.png", "locked"}));
    EXPECT_EQ(entriesIn(setPath() + QStringLiteral("/locked")), QStringList{"kept.txt"});
    EXPECT_EQ(entriesIn(dir.path()), QStringList{"Star.imageset"}) << "no hidden folder is left";
}

} // namespace
} // namespace nookly
