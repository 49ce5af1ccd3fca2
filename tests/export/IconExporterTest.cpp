/*
 * Drives IconExporter::exportImageset with bitmap and vector candidates and checks what it leaves
 * on disk: which files, in what order, the exact Contents.json text, how the name is escaped, what
 * it does with whatever already stands at the target path, and the message of each error.
 * bitmapCandidate and vectorCandidate build the inputs, while entriesIn and fileNames read the
 * outcome back. Most refusal and failure tests first put an old set in place and then require it
 * to be unchanged with no hidden folder beside it. Several tests export into the same path again
 * and again, so each export has to replace the one before.
 */
#include "export/IconExporter.h"
#include "platform/DrawingCache.h"
#include "platform/Error.h"
#include "support/FullDisk.h"
#include "tests/export/ExportedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace nookly {
namespace {

// The name gives both the display name and the file the URL points at; that file is not on disk,
// so only the in-memory bitmap feeds the export.
IconCandidate bitmapCandidate(const QImage &bitmap, const QString &name = QStringLiteral("Star"))
{
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = QUuid::createUuid();
    candidate.url = QUrl::fromLocalFile(QStringLiteral("/nonexistent/") + name + QStringLiteral(".png"));
    candidate.displayName = name;
    candidate.derivation = Derivation::sourceRaster;
    candidate.image = Image::fromBitmap(bitmap);
    return candidate;
}

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A nullopt for pdf or svg means the candidate holds no bytes of that kind, which the fallback and
// failure tests use. The default source path names a file that is not on disk, so no fallback to
// the source can succeed.
IconCandidate vectorCandidate(Derivation derivation, std::optional<QByteArray> pdf,
                              std::optional<QByteArray> svg,
                              const QString &sourcePath = QStringLiteral("/nonexistent/star.pdf"))
{
    IconCandidate candidate;
    candidate.id = QUuid::createUuid();
    candidate.sourceID = QUuid::createUuid();
    candidate.url = QUrl::fromLocalFile(sourcePath);
    candidate.displayName = QStringLiteral("star");
    candidate.derivation = derivation;
    candidate.vectorPDFData = std::move(pdf);
    candidate.vectorSVGData = std::move(svg);
    return candidate;
}

// 33 bytes; written PDFs are compared byte for byte against this, so the file must hold exactly
// these bytes.
const QByteArray kPdf = "%PDF-1.4\n% a stand-in body\n%%EOF\n";
const QByteArray kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>";

// An unreadable or missing file gives an empty array, which never equals the non-empty
// expectations it is compared with.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using test::exported::entriesIn;
using test::exported::fileNames;

class IconExporterTest : public ::testing::Test {
  protected:
    QString setPath(const QString &name = QStringLiteral("Star.imageset")) const
    {
        return dir.filePath(name);
    }
    QUrl setUrl(const QString &name = QStringLiteral("Star.imageset")) const
    {
        return QUrl::fromLocalFile(setPath(name));
    }

    QTemporaryDir dir;
};

// Every bitmap set lists the same three scales; only its properties differ.
const std::string kBitmapImagesJson = R"({
  "images" : [
    {
      "filename" : "Star@1x.png",
      "idiom" : "universal",
      "scale" : "1x"
    },
    {
      "filename" : "Star@2x.png",
      "idiom" : "universal",
      "scale" : "2x"
    },
    {
      "filename" : "Star@3x.png",
      "idiom" : "universal",
      "scale" : "3x"
    }
  ],
  "info" : {
    "author" : "xcode",
    "version" : 1
  },
  "properties" : )";

// The shared prefix stops right after "properties" : so each suffix supplies that object and the
// closing braces. The comparison is on the exact text, including the two-space indent, the " : "
// separators and the final newline.
const std::string kBitmapTemplateJson = kBitmapImagesJson + R"({
    "template-rendering-intent" : "template"
  }
}
)";

const std::string kBitmapPlainJson = kBitmapImagesJson + R"({}
}
)";

// A vector set lists one file with no scale, unlike the three entries of a bitmap set.
const char *const kPdfTemplateJson = R"({
  "images" : [
    {
      "filename" : "Star.pdf",
      "idiom" : "universal"
    }
  ],
  "info" : {
    "author" : "xcode",
    "version" : 1
  },
  "properties" : {
    "preserves-vector-representation" : true,
    "template-rendering-intent" : "template"
  }
}
)";

const char *const kSvgPlainJson = R"({
  "images" : [
    {
      "filename" : "Star.svg",
      "idiom" : "universal"
    }
  ],
  "info" : {
    "author" : "xcode",
    "version" : 1
  },
  "properties" : {
    "preserves-vector-representation" : true
  }
}
)";

// files lists the payload first and Contents.json last; an empty bytes means there is no vector
// file to compare.
struct LayoutCase {
    const char *label;
    IconCandidate candidate;
    ExportOptions options;
    QStringList files; // in the order written
    QByteArray bytes;  // of the one vector file, when there is one
    std::string json;
};

// The vector cases show how the file kind is picked: asking for SVG with no SVG bytes still writes
// the PDF, asking for PDF from an SVG source writes its PDF bytes, and only an SVG source exported
// as SVG writes Star.svg.
TEST_F(IconExporterTest, WritesTheFilesAndContentsOfEachKind)
{
    const IconCandidate bitmap = bitmapCandidate(filled(8, 8, Qt::black));
    const IconCandidate svgSource = vectorCandidate(Derivation::sourceVectorSVG, kPdf, kSvg);
    const IconCandidate pdfSource = vectorCandidate(Derivation::sourceVectorPDF, kPdf, std::nullopt);
    // Write order: the three scales, then the Contents.json that lists them.
    const QStringList pngs{"Star@1x.png", "Star@2x.png", "Star@3x.png", "Contents.json"};
    const QList<LayoutCase> cases{
        {"bitmap, template",
         bitmap,
         {16, true, ExportOptions::VectorFormat::pdf},
         pngs,
         {},
         kBitmapTemplateJson},
        {"bitmap, plain", bitmap, {16, false, ExportOptions::VectorFormat::svg}, pngs, {}, kBitmapPlainJson},
        {"PDF, template",
         pdfSource,
         {16, true, ExportOptions::VectorFormat::pdf},
         {"Star.pdf", "Contents.json"},
         kPdf,
         kPdfTemplateJson},
        {"SVG chosen without SVG bytes",
         pdfSource,
         {16, true, ExportOptions::VectorFormat::svg},
         {"Star.pdf", "Contents.json"},
         kPdf,
         kPdfTemplateJson},
        {"PDF chosen for an SVG source",
         svgSource,
         {16, true, ExportOptions::VectorFormat::pdf},
         {"Star.pdf", "Contents.json"},
         kPdf,
         kPdfTemplateJson},
        {"SVG, plain",
         svgSource,
         {16, false, ExportOptions::VectorFormat::svg},
         {"Star.svg", "Contents.json"},
         kSvg,
         kSvgPlainJson},
    };
    // All cases reuse one set path, so the sorted listing also shows that no file of the previous
    // case is left.
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.label);
        const QList<QUrl> written =
            IconExporter::exportImageset(c.candidate, setUrl(), QStringLiteral("Star"), c.options);
        EXPECT_EQ(fileNames(written), c.files);
        QStringList sorted = c.files;
        sorted.sort();
        EXPECT_EQ(entriesIn(setPath()), sorted);
        // Each written URL must lie directly inside the set folder, never beside or below it.
        for (const QUrl &url : written)
            EXPECT_EQ(QFileInfo(url.toLocalFile()).absolutePath(), QFileInfo(setPath()).absoluteFilePath());
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(readAll(written.first().toLocalFile()), c.bytes);
        }
        const QByteArray json = readAll(setPath() + QStringLiteral("/Contents.json"));
        EXPECT_EQ(json.toStdString(), c.json);
    }
}

TEST_F(IconExporterTest, EscapesTheNameInContentsJson)
{
    const QString name = QStringLiteral("q\"\\é\t");
    const IconCandidate candidate = vectorCandidate(Derivation::sourceVectorPDF, kPdf, std::nullopt);
    IconExporter::exportImageset(candidate, setUrl(), name, {});

    const QByteArray json = readAll(setPath() + QStringLiteral("/Contents.json"));
    EXPECT_TRUE(json.contains("\"filename\" : \"q\\\"\\\\\xC3\xA9\\t.pdf\"")) << json.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(document[QStringLiteral("images")][0][QStringLiteral("filename")].toString(),
              name + QStringLiteral(".pdf"));
    // toInteger(-1) yields -1 when the value is missing or not an integer, so this demands the
    // number 1, not the string.
    EXPECT_EQ(document[QStringLiteral("info")][QStringLiteral("version")].toInteger(-1), 1);
    // The property must be the JSON literal true, not a string.
    EXPECT_TRUE(
        document[QStringLiteral("properties")][QStringLiteral("preserves-vector-representation")].isBool());
}

// What stands at the image-set path before the export, and what must survive it.
struct Occupant {
    const char *label;
    std::function<void(const QString &setPath, const QString &outside)> place;
};

// Whatever stands at the path, a real folder holding only the new files must take its place, and
// anything a link pointed at must keep both its entries and its bytes.
TEST_F(IconExporterTest, ReplacesWhateverStandsAtThePathButNeverFollowsALink)
{
    const auto writeText = [](const QString &path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    };
    const QList<Occupant> occupants{
        {"old image set with extra files",
         [&](const QString &set, const QString &) {
             ASSERT_TRUE(QDir().mkpath(set + QStringLiteral("/nested")));
             writeText(set + QStringLiteral("/Old@1x.png"));
             writeText(set + QStringLiteral("/nested/extra.txt"));
         }},
        {"plain file", [&](const QString &set, const QString &) { writeText(set); }},
        {"link to a folder",
         [&](const QString &set, const QString &outside) {
             ASSERT_TRUE(QDir().mkpath(outside));
             writeText(outside + QStringLiteral("/precious.txt"));
             // QFile::link makes set a symbolic link pointing at outside.
             ASSERT_TRUE(QFile::link(outside, set));
         }},
        {"link to a file",
         [&](const QString &set, const QString &outside) {
             writeText(outside);
             ASSERT_TRUE(QFile::link(outside, set));
         }},
        {"dangling link",
         [&](const QString &set, const QString &outside) { ASSERT_TRUE(QFile::link(outside, set)); }},
    };
    const IconCandidate candidate = vectorCandidate(Derivation::sourceVectorPDF, kPdf, std::nullopt);
    // Each round gets its own numbered set and outside path, so no round sees another's leftovers.
    int round = 0;
    for (const Occupant &occupant : occupants) {
        SCOPED_TRACE(occupant.label);
        const QString set = setPath(QStringLiteral("Set%1.imageset").arg(round));
        const QString outside = dir.filePath(QStringLiteral("outside%1").arg(round++));
        occupant.place(set, outside);
        // For a file or a missing target this listing is empty, so the byte check below is what
        // covers the file link.
        const QStringList outsideBefore = entriesIn(outside);

        // The trailing "/" of a folder URL must not make the link count as its target.
        IconExporter::exportImageset(candidate, QUrl::fromLocalFile(set + QLatin1Char('/')),
                                     QStringLiteral("Star"), {});

        const QFileInfo info(set);
        EXPECT_FALSE(info.isSymLink());
        EXPECT_TRUE(info.isDir());
        EXPECT_EQ(entriesIn(set), (QStringList{"Contents.json", "Star.pdf"}));
        EXPECT_EQ(entriesIn(outside), outsideBefore);
        if (QFileInfo(outside).isFile()) {
            EXPECT_EQ(readAll(outside), QByteArray("keep me"));
        }
    }
}

// An existing folder holding an unrelated file must make the export throw and be left with that
// file alone.
TEST_F(IconExporterTest, RefusesToReplaceAFolderThatIsNoImageSet)
{
    const QString folder = dir.filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Opening for writing creates the empty file; the result is not checked.
    QFile(folder + QStringLiteral("/thesis.txt")).open(QIODevice::WriteOnly);
    const IconCandidate candidate = vectorCandidate(Derivation::sourceVectorPDF, kPdf, std::nullopt);

    EXPECT_THROW(
        IconExporter::exportImageset(candidate, QUrl::fromLocalFile(folder), QStringLiteral("Star"), {}),
        Error);
    EXPECT_EQ(entriesIn(folder), QStringList{"thesis.txt"});
}

// The temporary folder must stay empty, so a refused name creates not even the set folder.
TEST_F(IconExporterTest, RejectsNamesThatAreEmptyOrLeaveTheFolder)
{
    const IconCandidate candidate = vectorCandidate(Derivation::sourceVectorPDF, kPdf, std::nullopt);
    for (const QString &name : {QString(), QStringLiteral("../escape"), QStringLiteral("a/b")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(IconExporter::exportImageset(candidate, setUrl(), name, {}), Error);
        EXPECT_EQ(entriesIn(dir.path()), QStringList());
    }
}

// Each refusal must come before the old set is touched. 3000 pt is 3000 px at 1x but 9000 px at
// 3x; 0.4 x 1 = 0.4 rounds to 0 px, even though 2x and 3x give 1.
TEST_F(IconExporterTest, ARefusedExportLeavesTheOldImageSetAlone)
{
    struct Case {
        const char *label;
        QString name;
        double baseSize;
    };
    // 3000 pt fits at 1x but not at 3x; 0.4 pt rounds to no pixel at 1x.
    const Case cases[] = {
        {"name with a separator", QStringLiteral("a/b"), 16},
        {"too large at 3x only", QStringLiteral("Star"), 3000},
        {"too small at 1x", QStringLiteral("Star"), 0.4},
    };
    // One old set with an empty file serves every case; each case checks it again.
    ASSERT_TRUE(QDir().mkpath(setPath()));
    QFile(setPath() + QStringLiteral("/Old@1x.png")).open(QIODevice::WriteOnly);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ExportOptions options;
        options.baseSize = c.baseSize;
        EXPECT_THROW(
            IconExporter::exportImageset(bitmapCandidate(filled(4, 4, Qt::red)), setUrl(), c.name, options),
            Error);
        EXPECT_EQ(entriesIn(setPath()), QStringList{"Old@1x.png"});
    }
}

// The source is saved as an 8 x 8 red PNG, loaded, then overwritten as 9 x 9 green, with the
// decoded-picture cache cleared before and after so any later read has to go back to the changed
// file.
TEST_F(IconExporterTest, ABitmapWhoseFileChangedSinceItWasLoadedIsNotExportedAsAnEmptyIcon)
{
    // Its picture left the memory budget and cannot be read again: the export fails rather
    // than writing transparent PNGs, and the old set stays.
    const QString source = dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(filled(8, 8, Qt::red).save(source, "PNG"));
    // The placeholder empty bitmap is replaced by one loaded from the source file, so the picture
    // depends on that file.
    IconCandidate candidate = bitmapCandidate(QImage());
    candidate.image = Image::fromFile(source);
    ASSERT_FALSE(candidate.image.isNull());
    DrawingCache::decodedPictures().clear();
    ASSERT_TRUE(filled(9, 9, Qt::green).save(source, "PNG"));
    DrawingCache::decodedPictures().clear();

    ASSERT_TRUE(QDir().mkpath(setPath()));
    QFile(setPath() + QStringLiteral("/Old@1x.png")).open(QIODevice::WriteOnly);
    EXPECT_THROW(IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), {}), Error);
    EXPECT_EQ(entriesIn(setPath()), QStringList{"Old@1x.png"});
}

// With no PDF bytes in memory the export reads the source file, but only when that source is a
// PDF.
TEST_F(IconExporterTest, PdfFallsBackToTheSourceFileOnlyWhenItIsAPdf)
{
    const QString pdfSource = dir.filePath(QStringLiteral("source.pdf"));
    const QByteArray sourceBytes = "%PDF-1.7\nbytes from the source file\n%%EOF\n";
    {
        QFile file(pdfSource);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sourceBytes);
    }
    const IconCandidate unreadPdf =
        vectorCandidate(Derivation::sourceVectorPDF, std::nullopt, std::nullopt, pdfSource);
    const QList<QUrl> written = IconExporter::exportImageset(unreadPdf, setUrl(), QStringLiteral("Star"), {});
    ASSERT_EQ(fileNames(written), (QStringList{"Star.pdf", "Contents.json"}));
    EXPECT_EQ(readAll(written.first().toLocalFile()), sourceBytes);

    // Candidates whose source is no PDF: the fallback would put SVG or PNG bytes under ".pdf".
    const QString svgSource = dir.filePath(QStringLiteral("source.svg"));
    {
        QFile file(svgSource);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kSvg);
    }
    const QString pngSource = dir.filePath(QStringLiteral("source.png"));
    ASSERT_TRUE(filled(4, 4, Qt::red).save(pngSource));
    // Each candidate lacks PDF bytes and has a source that is an SVG, a PNG, a missing file or a
    // folder; each must throw with a non-empty message.
    const QList<std::pair<const char *, IconCandidate>> failing{
        {"SVG source without PDF bytes",
         vectorCandidate(Derivation::sourceVectorSVG, std::nullopt, kSvg, svgSource)},
        {"vectorised without PDF bytes, PNG source",
         vectorCandidate(Derivation::vectorized, std::nullopt, std::nullopt, pngSource)},
        {"PDF source that has gone", vectorCandidate(Derivation::sourceVectorPDF, std::nullopt, std::nullopt,
                                                     dir.filePath(QStringLiteral("gone.pdf")))},
        {"source is a folder",
         vectorCandidate(Derivation::sourceVectorPDF, std::nullopt, std::nullopt, dir.path())},
    };
    ASSERT_TRUE(QDir().mkpath(setPath()));
    QFile(setPath() + QStringLiteral("/Old.pdf")).open(QIODevice::WriteOnly);
    const QStringList old = entriesIn(setPath());
    // The same old set is checked after every case, so a case that touched it fails every later
    // one too.
    for (const auto &[label, candidate] : failing) {
        SCOPED_TRACE(label);
        try {
            IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), {});
            ADD_FAILURE() << "no error";
        } catch (const Error &error) {
            EXPECT_FALSE(error.localizedDescription().isEmpty());
        }
        // The PDF is looked for before the old set is touched.
        EXPECT_EQ(entriesIn(setPath()), old);
    }
}

// kPdf repeated 20 times is 660 bytes against a limit of 100. The FullDisk lives inside the try
// block, so it is destroyed while the exception leaves that block, before the checks run.
TEST_F(IconExporterTest, FileErrorsNameThePath)
{
    // A full disk makes the vector file's write fail; the message names the file.
    const IconCandidate candidate =
        vectorCandidate(Derivation::sourceVectorPDF, kPdf.repeated(20), std::nullopt);
    try {
        const test::FullDisk full(100);
        IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), ExportOptions{});
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.localizedDescription().contains(setPath() + QStringLiteral("/Star.pdf")))
            << error.localizedDescription().toStdString();
    }
    // The failed PDF write must stop the export before Contents.json is written to the set path.
    EXPECT_FALSE(QFileInfo::exists(setPath() + QStringLiteral("/Contents.json")));
}

TEST_F(IconExporterTest, AFullDiskFailsTheExportWithTheSystemsReason)
{
    const IconCandidate candidates[] = {
        bitmapCandidate(filled(64, 64, Qt::red)),
        vectorCandidate(Derivation::sourceVectorPDF, kPdf.repeated(20), std::nullopt)};
    // Both a bitmap set and a 660-byte PDF must fail with the EFBIG reason at the start of the
    // message.
    for (const IconCandidate &candidate : candidates) {
        SCOPED_TRACE(candidate.vectorPDFData ? "pdf" : "bitmap");
        try {
            const test::FullDisk full(100);
            IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), ExportOptions{});
            ADD_FAILURE() << "reported as written";
        } catch (const Error &error) {
            EXPECT_TRUE(error.localizedDescription().startsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
                << error.localizedDescription().toStdString();
        }
        // Nothing half written is left under a file's own name.
        for (const QString &name : entriesIn(setPath()))
            EXPECT_GT(QFileInfo(setPath() + u'/' + name).size(), 0) << name.toStdString();
    }
}

// The old set holds two files whose bytes name them, so any overwrite, even a partial one, changes
// what readAll returns.
TEST_F(IconExporterTest, AFullDiskWhileReplacingAnImageSetLeavesTheOldOneWholeAndNothingElse)
{
    // No file may grow beyond the limit: 40 bytes stops the first PNG, 300 bytes lets the three
    // PNGs through and stops the Contents.json, 1000 bytes stops the PDF.
    struct Row {
        const char *label;
        IconCandidate candidate;
        rlim_t limit;
    };
    // The 40 x kPdf PDF is 1320 bytes, above its 1000-byte limit.
    const Row rows[] = {
        {"first PNG", bitmapCandidate(filled(64, 64, Qt::red)), 40},
        {"Contents.json after the PNGs", bitmapCandidate(filled(64, 64, Qt::red)), 300},
        {"PDF", vectorCandidate(Derivation::sourceVectorPDF, kPdf.repeated(40), std::nullopt), 1000},
    };
    ASSERT_TRUE(QDir().mkpath(setPath()));
    for (const char *name : {"Old@1x.png", "Contents.json"}) {
        QFile file(setPath() + u'/' + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("old ") + name);
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        try {
            const test::FullDisk full(row.limit);
            IconExporter::exportImageset(row.candidate, setUrl(), QStringLiteral("Star"), ExportOptions{});
            ADD_FAILURE() << "reported as written";
        } catch (const Error &error) {
            EXPECT_TRUE(error.localizedDescription().startsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
                << error.localizedDescription().toStdString();
        }
        // The old set must still hold exactly its two files with their old bytes, whichever write
        // failed.
        EXPECT_EQ(entriesIn(setPath()), (QStringList{"Contents.json", "Old@1x.png"}));
        EXPECT_EQ(readAll(setPath() + QStringLiteral("/Old@1x.png")), QByteArray("old Old@1x.png"));
        EXPECT_EQ(readAll(setPath() + QStringLiteral("/Contents.json")), QByteArray("old Contents.json"));
        // The new set was written beside the old one, hidden; nothing of it is left.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Star.imageset"});
    }
}

// For the bitmap the longest name is 255 - 7 = 248 bytes: 80 characters of 3 bytes give 240, plus
// 8 "a". For ".pdf" it is 251, so 11 "a".
TEST_F(IconExporterTest, TheLongestFileNameTheFileSystemTakesIsWrittenAndOneByteMoreIsRefused)
{
    // 255 bytes is the most a file name may have here; the name counts in bytes, not characters
    // ("图" is three).
    struct Row {
        const char *label;
        IconCandidate candidate;
        const char *longestSuffix;
    };
    const Row rows[] = {
        {"bitmap", bitmapCandidate(filled(4, 4, Qt::red)), "@1x.png"},
        {"vector", vectorCandidate(Derivation::sourceVectorPDF, kPdf, std::nullopt), ".pdf"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        const int nameBytes = 255 - int(std::strlen(row.longestSuffix));
        const QString longest = QString(80, u'图') + QString(nameBytes - 240, u'a');
        // QFile::encodeName counts in the local encoding, so this holds only where that encoding
        // is UTF-8.
        ASSERT_EQ(QFile::encodeName(longest + QLatin1String(row.longestSuffix)).size(), 255);

        const QList<QUrl> written = IconExporter::exportImageset(row.candidate, setUrl(), longest, {});
        // The first URL is the payload whose suffix was used for the count: Star@1x-style PNG or
        // the PDF.
        EXPECT_EQ(fileNames(written).first(), longest + QLatin1String(row.longestSuffix));
        // Taken after the successful export, so the refused one must leave this new set, not the
        // old one.
        const QStringList old = entriesIn(setPath());
        EXPECT_TRUE(old.contains(longest + QLatin1String(row.longestSuffix)));

        // One byte more makes 256, so the export must throw.
        EXPECT_THROW(IconExporter::exportImageset(row.candidate, setUrl(), longest + u'a', {}), Error);
        EXPECT_EQ(entriesIn(setPath()), old);
    }
}

// The default options export this SVG source as a PDF, and its default source path is not on disk,
// so there are no PDF bytes to fall back on either.
TEST_F(IconExporterTest, MissingVectorDataFailsBeforeTheOldSetIsRemoved)
{
    ASSERT_TRUE(QDir().mkpath(setPath()));
    QFile(setPath() + QStringLiteral("/Old.pdf")).open(QIODevice::WriteOnly);
    // An SVG whose PDF could not be made, exported as PDF.
    const IconCandidate candidate = vectorCandidate(Derivation::sourceVectorSVG, std::nullopt, kSvg);
    EXPECT_THROW(IconExporter::exportImageset(candidate, setUrl(), QStringLiteral("Star"), ExportOptions{}),
                 Error);
    EXPECT_EQ(entriesIn(setPath()), QStringList{"Old.pdf"});
}

TEST_F(IconExporterTest, FolderErrorsCarryTheSystemsReason)
{
    // A file name beyond the file system's limit is refused before the old set is removed.
    ASSERT_TRUE(QDir().mkpath(setPath()));
    QFile(setPath() + QStringLiteral("/Old.pdf")).open(QIODevice::WriteOnly);
    // 250 "a" plus "@1x.png" makes 257 bytes, over 255, so the name is refused while the old set
    // stays.
    EXPECT_THROW(IconExporter::exportImageset(bitmapCandidate(filled(4, 4, Qt::red)), setUrl(),
                                              QString(250, u'a'), ExportOptions{}),
                 Error);
    EXPECT_EQ(entriesIn(setPath()), QStringList{"Old.pdf"});

    // The set folder's own name is 309 bytes; this failure comes from the system, so its
    // ENAMETOOLONG reason must appear in the message.
    const QString longName = QString(300, u'a') + QStringLiteral(".imageset");
    try {
        IconExporter::exportImageset(bitmapCandidate(filled(4, 4, Qt::red)), setUrl(longName),
                                     QStringLiteral("Star"), ExportOptions{});
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(
            error.localizedDescription().contains(QString::fromLocal8Bit(std::strerror(ENAMETOOLONG))))
            << error.localizedDescription().toStdString();
    }
}

} // namespace
} // namespace nookly
