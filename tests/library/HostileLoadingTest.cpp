/*
 * Checks that loading icon files survives inputs built to hang the decoder, exhaust its memory or
 * read other files. SVG and PDF files with FIFO, local, relative and network image references,
 * looping and fanned-out PDFs, a compressed SVG and bare FIFOs are mixed with good files and added
 * to a NooklyModel. The test then compares the candidates, the time taken and the growth in
 * resident memory with what should happen. A second fixture test checks that an SVG draws only
 * images embedded as data URLs while its stored bytes stay as read. DecoderProcess tests check
 * that a decoder that hangs, is killed while idle, or was started on another thread is replaced or
 * reused for the next file, counted through starts().
 */
#include "library/CandidateLoading.h"
#include "library/NooklyModel.h"
#include "platform/DecoderProcess.h"
#include "platform/SvgPdf.h"
#include "support/ModelLoading.h"
#include "support/ResidentMemory.h"
#include "support/TestEnvironment.h"
#include "tests/library/HostileFiles.h"
#include "tests/library/IconFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace nookly;
using namespace nookly::test::model;
using namespace nookly::test::hostile;

namespace {

// Encodes a 20 by 20 PNG of one colour as a base64 data URL, so an SVG can carry the image inside
// itself instead of pointing at a file; the SVG test uses a red one to see whether embedded pixels
// are drawn.
QByteArray pngDataUrl(QColor color)
{
    return "data:image/png;base64," + bitmapBytes("png", QSize(20, 20), color).toBase64();
}

class HostileLoadingTest : public ::testing::Test {
  protected:
    // Clears stored preferences and sessions so a test starts with nothing left by another and
    // later session checks see only its own records.
    void SetUp() override
    {
        test::clearPreferences();
        saveSessions({});
    }
    // Every file a test makes lives in dir, which is removed with the fixture, FIFOs included.
    QString path(const QString &name) const { return dir.path() + u'/' + name; }
    QTemporaryDir dir;
};

} // namespace

TEST_F(HostileLoadingTest, HostileFilesAmongGoodOnesNeitherHangNorFloodAndLoseNothingElse)
{
    const QString fifo = path("pipe.png");
    // A FIFO with no writer blocks any reader that opens it, so an SVG that points at it must not
    // make loading wait.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A real image beside the drawings, which a drawing must not read through a file reference.
    writePng(path("secret.png"), QSize(20, 20));

    struct Row {
        const char *name;
        QByteArray bytes; // empty: the file is made otherwise
        // Whether the bad file itself should end up a candidate; references are dropped but their
        // drawing still counts as loaded.
        bool loads;
    };
    const Row rows[] = {
        // The references are dropped; the rest of the drawing loads.
        {"fifo-absolute.svg", svgWithImage(fifo), true},
        {"fifo-relative.svg", svgWithImage(QStringLiteral("pipe.png")), true},
        {"local-file.svg", svgWithImage(QUrl::fromLocalFile(path("secret.png")).toString()), true},
        {"network.svg", svgWithImage(QStringLiteral("http://192.0.2.1/icon.png")), true},
        // Each of these takes the decoder down (time or memory) or is refused.
        {"looping.pdf", loopingPdf(), false},
        {"fan-out.pdf", fanOutPdf(), false},
        {"bomb.svg", gzipBombSvg(160), false},
        {"fifo.svg", {}, false},
        {"fifo.pdf", {}, false},
    };
    QList<QUrl> urls;
    QStringList expected;
    int index = 0;
    // Each bad file follows a good one whose type cycles png, svg, pdf by index, so the expected
    // list shows that no failure costs a neighbour; index 4, for example, gives good4.svg.
    for (const Row &row : rows) {
        const QString good = path(QStringLiteral("good%1.%2")
                                      .arg(index)
                                      .arg(index % 3 == 0   ? "png"
                                           : index % 3 == 1 ? "svg"
                                                            : "pdf"));
        writeFile(good, index % 3 == 0 ? bitmapBytes("png") : index % 3 == 1 ? svgBytes() : pdfBytes());
        urls.append(fileUrl(good));
        expected.append(good);
        const QString bad = path(QString::fromLatin1(row.name));
        // Rows without bytes become FIFOs named .svg or .pdf, which must be refused rather than
        // read until a writer appears.
        if (row.bytes.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
        else
            writeFile(bad, row.bytes);
        urls.append(fileUrl(bad));
        if (row.loads)
            expected.append(bad);
        ++index;
    }
    // A good file after the last bad one shows loading carries on to the end of the list.
    urls.append(fileUrl(writeFile(path("last.svg"), svgBytes())));
    expected.append(path("last.svg"));

    // A relative reference would be taken from the working folder.
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Taken before loading, so the later difference bounds how far loading raised the peak, here
    // under 300 MiB.
    const long residentBefore = test::maxResidentKilobytes();
    QElapsedTimer timer;
    timer.start();
    NooklyModel model;
    test::addAndWait(model, urls);
    const qint64 elapsed = timer.elapsed();
    // Restored right after loading, before the checks, so later code sees the usual working
    // folder.
    QDir::setCurrent(workingFolder);

    QStringList loaded;
    for (const IconCandidate &candidate : model.candidates())
        loaded.append(candidate.url.toLocalFile());
    // A list compare, so order counts too: candidates follow the URLs, with only the bad rows
    // marked loads kept.
    EXPECT_EQ(loaded, expected);
    // A guard against hanging, not a speed target: every failure is cut at the decoder's
    // time limit.
    EXPECT_LT(elapsed, 30000);
    EXPECT_LT(test::maxResidentKilobytes() - residentBefore, 300 * 1024);
}

TEST_F(HostileLoadingTest, SvgDrawsOnlyWhatItHoldsButExportsItsBytesUnchanged)
{
    // Pure red, so one drawn pixel shows whether the reference was followed.
    writeFile(path("secret.png"), bitmapBytes("png", QSize(20, 20), Qt::red));
    struct Row {
        const char *name;
        QByteArray href;
        // Only the PNG inlined as a data URL may be drawn; file, relative and nested-SVG
        // references may not, even with a leading space.
        bool drawsRed;
    };
    // An SVG inside the SVG, which would read the file itself.
    const QByteArray nested = "data:image/svg+xml;base64," +
                              svgWithImage(QUrl::fromLocalFile(path("secret.png")).toString()).toBase64();
    const Row rows[] = {
        {"local.svg", QUrl::fromLocalFile(path("secret.png")).toEncoded(), false},
        {"relative.svg", "secret.png", false},
        {"embedded.svg", pngDataUrl(Qt::red), true},
        {"nested.svg", nested, false},
        {"nested-after-space.svg", " " + nested, false},
    };
    const QString workingFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QList<IconCandidate> loaded;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray source = svgWithImage(QString::fromLatin1(row.href));
        const std::optional<IconCandidate> candidate = load(fileUrl(writeFile(path(row.name), source)));
        ASSERT_TRUE(candidate);
        loaded.append(*candidate);
        // The stored SVG keeps every byte as written, references included; only drawing leaves
        // them out.
        EXPECT_EQ(candidate->vectorSVGData, source);
        const QImage drawn = candidate->image.render(QSize(20, 20));
        // Pixel (15, 15) must be opaque red exactly when the row says the image is drawn.
        EXPECT_EQ(qRed(drawn.pixel(15, 15)) == 255 && qAlpha(drawn.pixel(15, 15)) == 255, row.drawsRed);
        EXPECT_EQ(qAlpha(drawn.pixel(1, 1)), 255); // the square drawn beside the image
        ASSERT_TRUE(candidate->vectorPDFData);
        // The exported PDF holds an image object only when the image was drawn, matching the pixel
        // check.
        EXPECT_EQ(candidate->vectorPDFData->contains("/Subtype /Image"), row.drawsRed);
        // The same holds for a PDF made in this process, as the trace bridge does.
        EXPECT_EQ(pdfDataFromSVG(source).value_or(QByteArray()).contains("/Subtype /Image"), row.drawsRed);
    }

    // The file swapped for a FIFO after loading: a drawing at a new size never opens it.
    ASSERT_TRUE(QFile::remove(path("secret.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("secret.png")).constData(), 0600), 0);
    // The drawing runs on a detached thread because a read blocked on a FIFO cannot be cut short;
    // the promise is shared and loaded copied so both outlive this frame.
    auto drawn = std::make_shared<std::promise<void>>();
    std::future<void> finished = drawn->get_future();
    std::thread([loaded, drawn] {
        for (const IconCandidate &candidate : loaded)
            candidate.image.render(QSize(37, 37));
        drawn->set_value();
    }).detach();
    // Ten seconds without an answer is taken as a draw stuck on the FIFO.
    const bool answered = finished.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!answered) {
        // Lets the blocked reader go, so the process can end.
        const int writer = ::open(QFile::encodeName(path("secret.png")).constData(), O_RDWR);
        // Waiting here lets the thread finish with the FIFO before the writer end is closed.
        finished.wait();
        ::close(writer);
    }
    EXPECT_TRUE(answered) << "a drawing opened the FIFO";
    // Restored only after every draw, since relative references resolve against it.
    QDir::setCurrent(workingFolder);
}

// With a 500 ms answer limit the fan-out PDF runs out of time; examine still answers, rejected,
// and the next file gets a fresh decoder, so starts() reaches 2.
TEST(DecoderProcessTest, AHungDecoderIsReplacedForTheNextFile)
{
    DecoderProcess::Limits limits;
    limits.answerTimeoutMs = 500;
    DecoderProcess decoder(DecoderProcess::defaultProgram(), limits);
    const std::optional<vectorExamination::Examination> hung =
        decoder.examine(fanOutPdf(), QStringLiteral("pdf"));
    ASSERT_TRUE(hung);
    EXPECT_EQ(hung->verdict, vectorExamination::Verdict::rejected);
    const std::optional<vectorExamination::Examination> good =
        decoder.examine(svgBytes(), QStringLiteral("svg"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->verdict, vectorExamination::Verdict::svg);
    // 30 by 20 is the size svgBytes writes by default.
    EXPECT_EQ(good->size, QSizeF(30, 20));
    EXPECT_TRUE(good->svgAsPdf);
    EXPECT_EQ(decoder.starts(), 2);
    // A decoder that cannot be found gives no answer, never a trusted file.
    DecoderProcess missing(QStringLiteral("/nonexistent/nookly-decoder"), limits);
    EXPECT_FALSE(missing.examine(svgBytes(), QStringLiteral("svg")));
}

TEST(DecoderProcessTest, ADecoderEndedWhileIdleIsReplacedWithoutLosingTheFile)
{
    DecoderProcess decoder(DecoderProcess::defaultProgram(), DecoderProcess::Limits());
    ASSERT_TRUE(decoder.examine(svgBytes(), QStringLiteral("svg")));
    ASSERT_GT(decoder.processId(), 0);
    // Ended from outside between two files: the next file still gets its answer.
    ASSERT_EQ(::kill(decoder.processId(), SIGKILL), 0);
    siginfo_t ended{};
    // WNOWAIT waits for the kill to take effect but leaves the child unreaped, so DecoderProcess
    // must notice the dead process on its own.
    ASSERT_EQ(::waitid(P_PID, id_t(decoder.processId()), &ended, WEXITED | WNOWAIT), 0); // left to reap
    EXPECT_TRUE(decoder.examine(svgBytes(), QStringLiteral("svg")));
    // Two starts: the dead process was noticed and one replacement was started for the second
    // file.
    EXPECT_EQ(decoder.starts(), 2);
}

TEST(DecoderProcessTest, ADecoderOutlivesTheLoadingThreadThatStartedIt)
{
    // Loading threads come and go; the decoders they started stay for the next file.
    DecoderProcess decoder(DecoderProcess::defaultProgram(), DecoderProcess::Limits());
    // The first examination starts the decoder on a thread that ends at join.
    std::thread([&decoder] { EXPECT_TRUE(decoder.examine(svgBytes(), QStringLiteral("svg"))); }).join();
    // The pause gives anything tied to the ended thread time to stop the decoder before the second
    // file.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::optional<vectorExamination::Examination> answer =
        decoder.examine(svgBytes(), QStringLiteral("svg"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->verdict, vectorExamination::Verdict::svg);
    // One start in all: the same process answered both files.
    EXPECT_EQ(decoder.starts(), 1);
}
