/*
 * Runs selfTest against a real NooklyModel inside a temporary folder, with printed lines captured
 * and the trace replaced by a function. environment() gathers the working folder, the demo URLs,
 * the trace and a print sink that appends to lines. Tests change single fields of that environment
 * before calling run(). Results are judged from the printed SMOKE lines, the files left in the
 * working folder, and the candidates left in the model.
 */
#include "shell/SelfTest.h"

#include "library/CandidateLoading.h"
#include "library/NooklyModel.h"
#include "platform/Error.h"
#include "platform/Image.h"
#include "platform/SvgPdf.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace nookly {
namespace {

// A trace that answers a fixed drawing, as the bridge would: its SVG and the PDF made from it.
TraceResult squareTrace(const Image &)
{
    // A fixed 256-square SVG holding one filled triangle path. If the PDF conversion gives no
    // value, the PDF part is an empty QByteArray.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\">"
                           "<path d=\"M10 10 L246 10 L246 246 Z\" fill=\"#000000\"/></svg>";
    return {pdfDataFromSVG(svg).value_or(QByteArray()), svg};
}

class SelfTestTest : public ::testing::Test {
  protected:
    // Defaults to squareTrace, so a run traces successfully unless a test passes another function.
    selfTest::Environment environment(selfTest::TraceWithDefaults trace = squareTrace)
    {
        selfTest::Environment e;
        e.workingFolder = dir.filePath(QStringLiteral("tq_smoke"));
        e.demos = demoURLs();
        e.trace = std::move(trace);
        // The print sink captures this, so the Environment must not be used after the fixture is
        // gone.
        e.print = [this](const QString &line) { lines.append(line); };
        return e;
    }

    QString working(const QString &relative) const
    {
        return dir.filePath(QStringLiteral("tq_smoke/") + relative);
    }

    QTemporaryDir dir;
    NooklyModel model;
    QStringList lines;
};

TEST_F(SelfTestTest, ACompleteRunPrintsFiveLinesAndWritesEveryImageSet)
{
    ASSERT_GE(demoURLs().size(), 2);
    // A leftover folder is created so the run can be seen to empty the working folder before
    // writing.
    QDir().mkpath(working(QStringLiteral("stale.imageset")));
    selfTest::run(model, environment());

    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("SMOKE SmokeFirst OK: [")));
    EXPECT_EQ(
        lines[1],
        QStringLiteral("SMOKE SmokePng OK: [\"SmokePng@1x.png\", \"SmokePng@2x.png\", \"SmokePng@3x.png\", "
                       "\"Contents.json\"]"));
    EXPECT_EQ(lines[2], QStringLiteral("SMOKE SmokeVec OK: [\"SmokeVec.pdf\", \"Contents.json\"]"));
    EXPECT_EQ(lines[3], QStringLiteral("SMOKE SmokeVecSVG OK: [\"SmokeVecSVG.svg\", \"Contents.json\"]"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("SMOKE BATCH(")));
    EXPECT_FALSE(QFileInfo::exists(working(QStringLiteral("stale.imageset")))); // emptied first

    const QImage source(working(QStringLiteral("src.png")));
    EXPECT_EQ(source.size(), QSize(256, 256));
    // The @3x PNG comes out 48 pixels square.
    EXPECT_EQ(QImage(working(QStringLiteral("SmokePng.imageset/SmokePng@3x.png"))).size(), QSize(48, 48));
    // The vectorised candidate is in the library, after its source.
    EXPECT_EQ(model.candidates().last().derivation, Derivation::vectorized);
}

TEST_F(SelfTestTest, AFailedTraceSkipsTheVectorExportsButNotTheBatch)
{
    // This trace throws instead of returning a result.
    selfTest::run(model, environment([](const Image &) -> TraceResult {
                      throw VectorizerError::ffiFailed(QStringLiteral("the engine said no"));
                  }));
    // The failure replaces the two vector export lines with one VECTORIZE FAIL line carrying the
    // error type and message, and the batch still runs, giving four lines instead of five.
    ASSERT_EQ(lines.size(), 4) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("SMOKE VECTORIZE FAIL: VectorizerError.ffiFailed: ")))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("the engine said no"))) << lines[2].toStdString();
    // Only the vector demo icons are left for the batch.
    const qsizetype vectors = model.vectorCandidates().size();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("SMOKE BATCH(%1) OK: [").arg(vectors)))
        << lines[3].toStdString();
}

TEST_F(SelfTestTest, AWideIconIsDrawnCentredBetweenTransparentBands)
{
    // A 2:1 image scaled into the 256-square source spans the full width and 128 rows, centred
    // from 64 to 191. Rows 10 and 245 stay clear, while both ends of row 128 are opaque.
    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("demo-wide.png"));
    wide.save(path, "PNG");
    selfTest::Environment e = environment();
    e.demos = {QUrl::fromLocalFile(path)};
    selfTest::run(model, e);

    const QImage source(working(QStringLiteral("src.png")));
    ASSERT_EQ(source.size(), QSize(256, 256));
    EXPECT_EQ(qAlpha(source.pixel(128, 10)), 0);
    EXPECT_EQ(qAlpha(source.pixel(128, 245)), 0);
    EXPECT_EQ(qAlpha(source.pixel(0, 128)), 255);
    EXPECT_EQ(qAlpha(source.pixel(255, 128)), 255);
}

TEST_F(SelfTestTest, WithoutDemoIconsItSaysSoAndStops)
{
    selfTest::Environment e = environment();
    // An empty demo list prints one line and stops.
    e.demos.clear();
    selfTest::run(model, e);
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMOKE: no demo candidates in bundle")});

    // A list whose only file is missing prints a different single line, since nothing was loaded.
    e.demos = {QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png")))};
    lines.clear();
    selfTest::run(model, e);
    EXPECT_EQ(lines, QStringList{QStringLiteral("SMOKE: no candidates loaded after add")});
}

TEST_F(SelfTestTest, AWorkingFolderThatIsALinkIsRemovedAsALink)
{
    const QString victim = dir.filePath(QStringLiteral("victim"));
    QDir().mkpath(victim);
    QFile keep(victim + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QString link = dir.filePath(QStringLiteral("tq_smoke"));
    ASSERT_TRUE(QFile::link(victim, link));

    // The link itself is replaced by a real empty folder. The folder it pointed to keeps its file.
    selfTest::prepareWorkingFolder(link);
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/keep.txt")));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(link).isDir());

    // A link inside the folder goes too, its target untouched.
    ASSERT_TRUE(QFile::link(victim, link + QStringLiteral("/inner")));
    selfTest::prepareWorkingFolder(link);
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(QDir(link).isEmpty());
}

TEST_F(SelfTestTest, FileListsAreQuotedNamesInBrackets)
{
    // Only each URL's file name is quoted, and names are joined by a comma and a space. An empty
    // list gives bare brackets.
    EXPECT_EQ(selfTest::fileList({}), QStringLiteral("[]"));
    EXPECT_EQ(selfTest::fileList({QUrl::fromLocalFile(QStringLiteral("/a/b.png")),
                                  QUrl::fromLocalFile(QStringLiteral("/a/c.imageset"))}),
              QStringLiteral("[\"b.png\", \"c.imageset\"]"));
}

} // namespace
} // namespace nookly
