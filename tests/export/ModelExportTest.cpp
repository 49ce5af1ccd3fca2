/*
 * Exercises image-set export from the model against a scratch folder. The batch is written in list
 * order under names made unique within the batch, and names that already exist on disk are
 * reported. A failing candidate stops the batch and leaves earlier sets in place, and the writer
 * reports progress and honours a stop flag. An empty batch is also covered, as is how the default
 * export folder is chosen. Each fixture test gets a fresh temporary folder and an empty model.
 */
#include "export/ModelExport.h"
#include "export/ExportOptions.h"
#include "export/ImagesetBatch.h"
#include "library/NooklyModel.h"
#include "platform/Error.h"
#include "support/TestEnvironment.h"
#include "tests/export/ExportedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <atomic>

namespace nookly {
namespace {

// Builds a candidate with fresh ids and a 4×4 black bitmap as its image. Its URL points under
// /nonexistent, so the bitmap is the only pixel data it carries.
IconCandidate candidate(const QString &displayName, Derivation derivation = Derivation::sourceRaster)
{
    IconCandidate c;
    c.id = QUuid::createUuid();
    c.sourceID = QUuid::createUuid();
    c.url = QUrl::fromLocalFile(QStringLiteral("/nonexistent/") + displayName + QStringLiteral(".png"));
    c.displayName = displayName;
    c.derivation = derivation;
    QImage bitmap(4, 4, QImage::Format_ARGB32);
    bitmap.fill(Qt::black);
    c.image = Image::fromBitmap(bitmap);
    return c;
}

// Selects every candidate in the list, for tests that export them all.
QSet<QUuid> idsOf(const QList<IconCandidate> &candidates)
{
    QSet<QUuid> ids;
    for (const IconCandidate &c : candidates)
        ids.insert(c.id);
    return ids;
}

using test::exported::entriesIn;
using test::exported::fileNames;

// Contents.json plus three scales of Star.png: the entries of a raster set named Star.
const QStringList kBitmapSet{"Contents.json", "Star@1x.png", "Star@2x.png", "Star@3x.png"};

class NooklyModelExportTest : public ::testing::Test {
  protected:
    // Two levels below the temporary folder, and neither level exists at the start, so export must
    // create the whole path.
    QString target() const { return dir.filePath(QStringLiteral("out/deeper")); }

    QTemporaryDir dir;
    NooklyModel model;
};

// The chosen names Star, Star and Star-1 become Star, Star-1 and Star-1-1, since the second Star
// takes Star-1 first. Unchosen.imageset already exists but is not selected, so it is not reported
// as a conflict.
TEST_F(NooklyModelExportTest, ExportsInListOrderWithUniqueNamesAndReportsConflicts)
{
    const QList<IconCandidate> all{candidate("Star"), candidate("Unchosen"), candidate("Star"),
                                   candidate("Star-1")};
    model.setCandidates(all);
    // The extra random id matches no candidate and adds nothing to the batch.
    QSet<QUuid> ids{all[0].id, all[2].id, all[3].id, QUuid::createUuid()};

    ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/Star-1.imageset")));
    // A dangling symlink still counts as an existing name, so Star-1-1 is reported.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), target() + QStringLiteral("/Star-1-1.imageset")));
    ASSERT_TRUE(QDir().mkpath(target() + QStringLiteral("/Unchosen.imageset")));
    EXPECT_EQ(conflictingImagesetNames(model, ids, QUrl::fromLocalFile(target())),
              (QStringList{"Star-1", "Star-1-1"}));

    const QList<QUrl> written = exportImagesets(model, ids, {}, QUrl::fromLocalFile(target()));
    EXPECT_EQ(fileNames(written), (QStringList{"Star.imageset", "Star-1.imageset", "Star-1-1.imageset"}));
    const QStringList expectedFiles[] = {
        kBitmapSet,
        {"Contents.json", "Star-1@1x.png", "Star-1@2x.png", "Star-1@3x.png"},
        {"Contents.json", "Star-1-1@1x.png", "Star-1-1@2x.png", "Star-1-1@3x.png"},
    };
    for (int i = 0; i < 3; ++i) {
        // Each set lands directly in the target folder, in list order.
        EXPECT_EQ(QFileInfo(written[i].toLocalFile()).absolutePath(), QFileInfo(target()).absoluteFilePath());
        // The symlink at Star-1-1.imageset is replaced by a real folder, not written through.
        EXPECT_FALSE(QFileInfo(written[i].toLocalFile()).isSymLink());
        EXPECT_EQ(entriesIn(written[i].toLocalFile()), expectedFiles[i]);
    }
    // After the export, all three names exist, so a repeat export would conflict on each.
    EXPECT_EQ(conflictingImagesetNames(model, ids, QUrl::fromLocalFile(target())),
              (QStringList{"Star", "Star-1", "Star-1-1"}));
}

TEST_F(NooklyModelExportTest, AFailingCandidateStopsTheBatchAndKeepsTheSetsBeforeIt)
{
    // A vectorised candidate without PDF bytes whose source is a bitmap has no PDF to write.
    const QList<IconCandidate> all{candidate("A"), candidate("B"), candidate("C", Derivation::vectorized),
                                   candidate("D")};
    model.setCandidates(all);

    // C fails, so D is never reached; the throw happens after A and B are complete.
    EXPECT_THROW(exportImagesets(model, idsOf(all), {}, QUrl::fromLocalFile(target())), Error);
    // The missing PDF is found before anything of C is touched.
    EXPECT_EQ(entriesIn(target()), (QStringList{"A.imageset", "B.imageset"}));
    // Four entries means a full raster set: Contents.json and three scales.
    EXPECT_EQ(entriesIn(target() + QStringLiteral("/A.imageset")).size(), 4);
    EXPECT_EQ(entriesIn(target() + QStringLiteral("/B.imageset")).size(), 4);
}

// writeImagesetBatch calls the callback with the running count after each set. A null stop pointer
// means no stop can be asked for.
TEST_F(NooklyModelExportTest, TheBatchReportsEachImageSetWrittenAndAStopTheNumberWritten)
{
    QList<IconCandidate> all;
    for (const char *name : {"A", "B", "C", "D", "E"})
        all.append(candidate(QString::fromLatin1(name)));
    const ImagesetBatch batch = ImagesetBatch::of(all, idsOf(all));
    const QUrl folder = QUrl::fromLocalFile(target());

    QList<qsizetype> reported;
    const QList<QUrl> written =
        writeImagesetBatch(batch, {}, folder, nullptr, [&](qsizetype count) { reported.append(count); });
    EXPECT_EQ(reported, (QList<qsizetype>{1, 2, 3, 4, 5}));
    EXPECT_EQ(written.size(), 5);

    // A stop asked for once the third image set is done: no other is begun, and the count is 3.
    QDir(target()).removeRecursively();
    reported.clear();
    // The flag is set from inside the callback, once the third set is done. The writer checks it
    // before beginning the next set.
    std::atomic_bool stop = false;
    const QList<QUrl> stopped = writeImagesetBatch(batch, {}, folder, &stop, [&](qsizetype count) {
        reported.append(count);
        if (count == 3)
            stop = true;
    });
    EXPECT_EQ(reported, (QList<qsizetype>{1, 2, 3}));
    EXPECT_EQ(fileNames(stopped), (QStringList{"A.imageset", "B.imageset", "C.imageset"}));
    EXPECT_EQ(entriesIn(target()), (QStringList{"A.imageset", "B.imageset", "C.imageset"}));
}

// With no ids selected, the conflict check finds nothing and leaves the target uncreated. An
// export whose only id matches no candidate writes nothing but still creates the target folder.
TEST_F(NooklyModelExportTest, AnEmptyBatchCreatesOnlyTheTarget)
{
    model.setCandidates({candidate("Star")});
    EXPECT_EQ(conflictingImagesetNames(model, {}, QUrl::fromLocalFile(target())), QStringList());
    EXPECT_FALSE(QFileInfo::exists(target()));

    EXPECT_EQ(exportImagesets(model, {QUuid::createUuid()}, {}, QUrl::fromLocalFile(target())),
              QList<QUrl>());
    EXPECT_TRUE(QFileInfo(target()).isDir());
    EXPECT_EQ(entriesIn(target()), QStringList());
}

// Each case runs in an isolated home. A folder named by XDG_DOCUMENTS_DIR in user-dirs.dirs is
// used only if it exists and is not home itself; otherwise the export goes to home/nookly, even
// when a Documents folder exists. Without a user-dirs file, an existing Documents folder is used.
TEST(DefaultExportDirectory, IsInTheDocumentsFolderTheUserDirsNameOrElseInHome)
{
    const QString home = test::isolatedHome();
    const QString userDirs = home + QStringLiteral("/.config/user-dirs.dirs");
    struct Case {
        const char *label;
        QByteArray userDirsFile; // empty: no file
        QString existing;        // a folder made for the case
        QString expected;
    };
    const Case cases[] = {
        {"no Documents folder anywhere", {}, {}, home + QStringLiteral("/nookly")},
        {"Documents in home",
         {},
         home + QStringLiteral("/Documents"),
         home + QStringLiteral("/Documents/nookly")},
        {"named by user-dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", home + QStringLiteral("/Docs"),
         home + QStringLiteral("/Docs/nookly")},
        {"named but missing", "XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n", home + QStringLiteral("/Documents"),
         home + QStringLiteral("/nookly")},
        {"turned off (home)", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home + QStringLiteral("/Documents"),
         home + QStringLiteral("/nookly")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // Only a non-empty entry writes the user-dirs file; it is removed again at the end of each
        // case.
        if (!c.userDirsFile.isEmpty()) {
            QFile file(userDirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.userDirsFile);
        }
        if (!c.existing.isEmpty())
            QDir().mkpath(c.existing);
        const QString path = defaultExportDirectory().toLocalFile();
        EXPECT_EQ(path, c.expected);
        // The chosen folder is created by defaultExportDirectory itself.
        EXPECT_TRUE(QFileInfo(path).isDir());
        // Removing what the case made gives the next case a bare home.
        for (const QString &made : {c.existing, c.expected})
            if (!made.isEmpty())
                QDir(made).removeRecursively();
        QFile::remove(userDirs);
    }
}

} // namespace
} // namespace nookly
