/*
 * Checks how files and folders become icon candidates. load turns a file URL into a candidate
 * whose derivation follows the extension and keeps any vector bytes; for SVG it also keeps a
 * one-page PDF from pdfDataFromSVG. scanFolder walks a folder into a sorted list of icon file
 * URLs, and demoURLs lists the demo icons of a folder. Each fixture test writes into its own
 * temporary directory through path, so tests share no files. paths and pdfPageSize turn results
 * into values that plain equality can compare.
 */
#include "library/CandidateLoading.h"
#include "library/PathOrder.h"
#include "platform/SvgPdf.h"
#include "support/SpecialFiles.h"
#include "tests/library/IconFiles.h"
#include "tracer/nookly_trace.h"

#include <QCoreApplication>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace nookly;
using namespace nookly::test;
using namespace nookly::test::model;

namespace {

// Gives each test a fresh QTemporaryDir, which is removed with the fixture. path only joins a
// relative name onto it with a slash and creates nothing on disk.
class CandidateLoadingTest : public ::testing::Test {
  protected:
    QString path(const QString &relative) const { return dir.path() + u'/' + relative; }
    QTemporaryDir dir;
};

// Compares scan results as strings rather than URLs; a URL that is not a local file becomes an
// empty string here.
QStringList paths(const QList<QUrl> &urls)
{
    QStringList result;
    for (const QUrl &url : urls)
        result.append(url.toLocalFile());
    return result;
}

// Yields the point size of the document's only page, or nullopt when the bytes do not load or hold
// zero or several pages. The bytes are copied because QBuffer needs a non-const QByteArray to read
// from.
std::optional<QSizeF> pdfPageSize(const QByteArray &pdf)
{
    QByteArray copy = pdf;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() != 1)
        return std::nullopt;
    return document.pagePointSize(0);
}

} // namespace

// The display name drops only the extension and keeps the name's case, so "Icon.PNG" gives "Icon".
TEST_F(CandidateLoadingTest, BitmapSourceTakesItsNameAndPixelSizeFromTheFile)
{
    const QString file = writePng(path("Icon.PNG"), QSize(5, 3));
    const auto candidate = load(fileUrl(file));
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->derivation, Derivation::sourceRaster);
    EXPECT_EQ(candidate->displayName, "Icon");
    EXPECT_EQ(candidate->url, fileUrl(file));
    EXPECT_EQ(candidate->naturalPixelSize, QSizeF(5, 3));
    EXPECT_FALSE(candidate->vectorPDFData);
    EXPECT_FALSE(candidate->vectorSVGData);
    // A candidate's own id and its provenance group id are distinct even on a first load.
    EXPECT_NE(candidate->id, candidate->sourceID);

    // Every load is a new candidate of a new provenance group.
    const auto again = load(fileUrl(file));
    ASSERT_TRUE(again);
    EXPECT_NE(again->id, candidate->id);
    EXPECT_NE(again->sourceID, candidate->sourceID);
}

TEST_F(CandidateLoadingTest, DerivationComesFromTheExtensionAlone)
{
    // JPEG content behind a ".pdf" name still counts as a PDF source and keeps the file's bytes.
    const QByteArray jpeg = bitmapBytes("jpeg", QSize(4, 4));
    const auto disguised = load(fileUrl(writeFile(path("photo.pdf"), jpeg)));
    ASSERT_TRUE(disguised);
    EXPECT_EQ(disguised->derivation, Derivation::sourceVectorPDF);
    EXPECT_EQ(disguised->vectorPDFData, jpeg);

    // Only the last suffix is dropped, so "a.b.jpeg" shows as "a.b".
    const auto photo = load(fileUrl(writeFile(path("a.b.jpeg"), jpeg)));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->derivation, Derivation::sourceRaster);
    EXPECT_EQ(photo->displayName, "a.b");
}

TEST_F(CandidateLoadingTest, VectorSourcesKeepTheirBytes)
{
    const QByteArray pdf = pdfBytes(QSizeF(40, 24));
    const auto fromPdf = load(fileUrl(writeFile(path("doc.pdf"), pdf)));
    ASSERT_TRUE(fromPdf);
    EXPECT_EQ(fromPdf->derivation, Derivation::sourceVectorPDF);
    EXPECT_EQ(fromPdf->vectorPDFData, pdf);
    EXPECT_FALSE(fromPdf->vectorSVGData);
    // A PDF source has no natural pixel size, so sizing it is left to its vector data.
    EXPECT_FALSE(fromPdf->naturalPixelSize);

    const QByteArray svg = svgBytes();
    const auto fromSvg = load(fileUrl(writeFile(path("star.svg"), svg)));
    ASSERT_TRUE(fromSvg);
    EXPECT_EQ(fromSvg->derivation, Derivation::sourceVectorSVG);
    EXPECT_EQ(fromSvg->vectorSVGData, svg);
    ASSERT_TRUE(fromSvg->vectorPDFData);
    // The PDF made from the default test SVG must have one page of 30 × 20 points, the image's own
    // size.
    EXPECT_EQ(pdfPageSize(*fromSvg->vectorPDFData), QSizeF(30, 20));
    EXPECT_FALSE(fromSvg->naturalPixelSize);
}

// A zero width still yields a candidate, but no PDF can be made from it.
TEST_F(CandidateLoadingTest, SvgWithoutWidthKeepsItsBytesButHasNoPdf)
{
    const QByteArray svg = svgBytes(QStringLiteral("0"), QStringLiteral("20"));
    const auto candidate = load(fileUrl(writeFile(path("flat.svg"), svg)));
    ASSERT_TRUE(candidate);
    EXPECT_EQ(candidate->vectorSVGData, svg);
    EXPECT_FALSE(candidate->vectorPDFData);
}

TEST_F(CandidateLoadingTest, PdfFromSvgHasOnePageOfTheImageSize)
{
    struct Case {
        QString width, height;
        std::optional<QSizeF> page;
    };
    // Landscape stays landscape, a paper size stays itself, fractions are kept.
    const Case cases[] = {
        {"30", "20", QSizeF(30, 20)},       {"16", "48", QSizeF(16, 48)},
        {"595", "842", QSizeF(595, 842)},   {"22.5", "17.25", QSizeF(22.5, 17.25)},
        {"0.25", "0.5", QSizeF(0.25, 0.5)}, {"0", "20", std::nullopt},
        {"30", "0", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.width + u'x' + c.height));
        const auto pdf = pdfDataFromSVG(svgBytes(c.width, c.height));
        // A mismatch in whether a PDF exists stops the test, so sizes are only compared for PDFs
        // that should exist.
        ASSERT_EQ(pdf.has_value(), c.page.has_value());
        if (pdf) {
            EXPECT_EQ(pdfPageSize(*pdf), c.page);
        }
    }
    // Empty bytes and unterminated markup both give no PDF rather than an empty one.
    EXPECT_FALSE(pdfDataFromSVG(QByteArray()));
    EXPECT_FALSE(pdfDataFromSVG("<svg"));
}

TEST_F(CandidateLoadingTest, PdfFromSvgWithFractionalSizeKeepsTheDrawingInPlace)
{
    // A black top-left quarter on a page of 10.5 x 6.5 points.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10.5\" height=\"6.5\">"
                           "<rect width=\"5.25\" height=\"3.25\"/></svg>";
    const auto pdf = pdfDataFromSVG(svg);
    ASSERT_TRUE(pdf);
    // The MediaBox is read from the raw PDF text, so the fractional size is checked exactly as
    // written, with no rounding by a renderer.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+) *\])"))
            .match(QString::fromLatin1(*pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_EQ(box.captured(1).toDouble(), 10.5);
    EXPECT_EQ(box.captured(2).toDouble(), 6.5);

    QByteArray copy = *pdf;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
    // Four pixels a point: the quarter is 21 x 13 pixels of 42 x 26.
    const QImage page = document.render(0, QSize(42, 26));
    ASSERT_FALSE(page.isNull());
    // Anti-aliasing blurs the borders at x 21 and y 13, so the samples stay clear of them: at most
    // column 19 and row 11 inside, at least column 23 or row 14 outside. The alpha test keeps
    // transparent background pixels from counting, since their grey level can also be low.
    const auto black = [&](int x, int y) {
        const QColor c = page.pixelColor(x, y);
        return c.alpha() > 192 && qGray(c.rgb()) < 64;
    };
    for (const QPoint inside : {QPoint(1, 1), QPoint(19, 1), QPoint(1, 11), QPoint(19, 11)})
        EXPECT_TRUE(black(inside.x(), inside.y())) << inside.x() << ',' << inside.y();
    for (const QPoint outside : {QPoint(1, 14), QPoint(23, 1), QPoint(40, 24)})
        EXPECT_FALSE(black(outside.x(), outside.y())) << outside.x() << ',' << outside.y();
}

TEST_F(CandidateLoadingTest, BadInputGivesNoCandidate)
{
    // Special files named like icons must neither block nor crash the loader.
    const QString fifo = path("pipe.png");
    // A FIFO is included because opening one for reading waits for a writer, which would stall a
    // loader that opens it blindly.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    const QString socketPath = path("sock.svg");
    int fd = -1;
    // The helper may fail an assertion itself, so this stops the test if it did. The socket stays
    // bound until fd is closed at the end.
    ASSERT_NO_FATAL_FAILURE(test::bindUnixSocket(socketPath, fd));

    // A directory named like a PNG must be rejected, not read.
    QDir().mkpath(path("folder.png"));

    QStringList bad{fifo,
                    socketPath,
                    path("folder.png"),
                    path("missing.png"),
                    writeFile(path("empty.png"), QByteArray()),
                    writeFile(path("text.svg"), "not an svg")};
    // Each format cut inside its header and cut in half.
    const std::pair<const char *, QByteArray> formats[] = {
        {"png", bitmapBytes("png")},
        {"jpg", bitmapBytes("jpeg")},
        {"bmp", bitmapBytes("bmp")},
        {"ico", bitmapBytes("ico")},
        {"tiff", bitmapBytes("tiff")},
        {"webp", bitmapBytes("webp")},
        {"gif", QByteArray("GIF89a\x05\x00\x03\x00", 10)},
        {"heic", QByteArray("\x00\x00\x00\x18"
                            "ftypheic\x00\x00\x00\x00"
                            "mif1heic",
                            24)},
        {"pdf", pdfBytes()},
        {"svg", svgBytes()},
    };
    for (const auto &[extension, bytes] : formats) {
        const QString suffix = QString::fromLatin1(extension);
        // The first 12 bytes stop inside the header, and the half file has a valid start but no
        // end. Both must be refused.
        bad.append(writeFile(path("cut." + suffix), bytes.left(12)));
        bad.append(writeFile(path("half." + suffix), bytes.left(bytes.size() / 2)));
    }

    for (const QString &file : std::as_const(bad)) {
        SCOPED_TRACE(qPrintable(file));
        // Each entry must give no candidate; the trace names the file that failed.
        EXPECT_FALSE(load(fileUrl(file)));
    }
    ::close(fd);
}

// Hidden names, image-set folders, non-icon extensions and a name that is not valid UTF-8 are
// dropped. Ordering is by code point: "B" and "UPPER" come before "a", and "a.png" comes before
// "a/b.png" because '.' (0x2E) is below '/' (0x2F).
TEST_F(CandidateLoadingTest, ScanFolderKeepsIconFilesInCodePointOrder)
{
    for (const char *name : {"a.png", "B.png", "sub/c.svg", "a/b.png", ".hidden.png", ".secret/d.png",
                             "x.imageset/y.png", "z.appiconset/w.png", "readme.txt", "UPPER.JPG"})
        writePng(path(name));
    QDir().mkpath(path("named.ico")); // kept: the scan does not look at the kind of entry
    // A name that is not valid UTF-8 ("\xff" alone) is left out.
    const QByteArray invalid = QFile::encodeName(dir.path()) + "/bad\xff.png";
    // The file is created from raw bytes with open, so the name reaches the file system exactly as
    // written.
    const int fd = ::open(invalid.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);

    const auto found = scanFolder(fileUrl(dir.path()));
    ASSERT_TRUE(found);
    const QString root = dir.path();
    EXPECT_EQ(paths(*found), (QStringList{root + "/B.png", root + "/UPPER.JPG", root + "/a.png",
                                          root + "/a/b.png", root + "/named.ico", root + "/sub/c.svg"}));
}

// Each row uses its own chosen folder under the shared temporary directory, so files written for
// one row never show up in another.
TEST_F(CandidateLoadingTest, ScanFolderSkipsOnlyImageSetFoldersBelowTheChosenOne)
{
    // Only a folder below the chosen one whose own name ends in ".imageset" or ".appiconset" is
    // an exported image set; the chosen folder's own name and the path above it never count.
    struct Row {
        const char *chosen;
        QStringList files;
        QStringList found;
    };
    const Row rows[] = {
        {"old.imagesets-backup", {"a.png"}, {"a.png"}},
        {"plain", {"x.imageset.png", "y.appiconset.svg"}, {"x.imageset.png", "y.appiconset.svg"}},
        {"Bell.imageset", {"bell.png"}, {"bell.png"}},
        {"Bell2.imageset/inner", {"bell.png"}, {"bell.png"}},
        {"set",
         {"keep.png", "Sub.imageset/no.png", "App.appiconset/no.png", "deep/More.imageset/no.png",
          "deep/yes.png", "Sub.imagesetx/yes.png", "sub.IMAGESET/yes.png"},
         {"Sub.imagesetx/yes.png", "deep/yes.png", "keep.png", "sub.IMAGESET/yes.png"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.chosen);
        const QString chosen = path(QString::fromLatin1(row.chosen));
        for (const QString &file : row.files)
            writePng(chosen + u'/' + file);
        const auto found = scanFolder(fileUrl(chosen));
        ASSERT_TRUE(found);
        QStringList expected;
        for (const QString &file : row.found)
            expected.append(chosen + u'/' + file);
        EXPECT_EQ(paths(*found), expected);
    }

    // A missing path and a path to a plain file both give nullopt, not an empty list.
    EXPECT_FALSE(scanFolder(fileUrl(path("no-such-folder"))));
    EXPECT_FALSE(scanFolder(fileUrl(writePng(path("file.png")))));
}

TEST_F(CandidateLoadingTest, ScanFolderLeavesLinkedFoldersSoALinkBackUpEnds)
{
    writePng(path("top/a.png"));
    writePng(path("top/sub/b.png"));
    writePng(path("elsewhere/c.png"));
    // A link back up (a loop) and one out to another folder; a linked file is a file.
    ASSERT_TRUE(QFile::link(path("top"), path("top/sub/loop")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("top/outside")));
    ASSERT_TRUE(QFile::link(path("elsewhere/c.png"), path("top/linked.png")));

    // The scan runs on a detached thread, so a walk that never ends fails the wait after 20
    // seconds instead of hanging the test. The shared pointer keeps the promise alive if the
    // thread finishes after the test has returned.
    auto result = std::make_shared<std::promise<std::optional<QList<QUrl>>>>();
    std::future<std::optional<QList<QUrl>>> scanned = result->get_future();
    std::thread([url = fileUrl(path("top")), result] { result->set_value(scanFolder(url)); }).detach();
    ASSERT_EQ(scanned.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "the scan went round";
    const std::optional<QList<QUrl>> found = scanned.get();
    ASSERT_TRUE(found);
    // Neither the loop link nor the link to another folder is walked, while the link to a file
    // counts as an ordinary file.
    EXPECT_EQ(paths(*found), (QStringList{path("top/a.png"), path("top/linked.png"), path("top/sub/b.png")}));
}

// Paths are compared by Unicode code point after normalising, and paths that normalise equal keep
// the order they were given in.
TEST(PathOrderTest, SortsByCodePointsOfTheNormalForm)
{
    struct Case {
        QStringList given, sorted;
    };
    const QString precomposed = QStringLiteral("/f/\u00e9.png");
    const QString decomposed = QStringLiteral("/f/e\u0301.png");
    const Case cases[] = {
        {{"/f/a/b.png", "/f/a.png", "/f/B.png"}, {"/f/B.png", "/f/a.png", "/f/a/b.png"}},
        // UTF-16 would put the surrogate pair of U+1F600 before U+FF01.
        {{QStringLiteral("/f/\U0001F600"), QStringLiteral("/f/\uFF01")},
         {QStringLiteral("/f/\uFF01"), QStringLiteral("/f/\U0001F600")}},
        // Canonically equal paths keep their order, and sort as the precomposed form.
        {{decomposed, "/f/f.png", precomposed}, {"/f/f.png", decomposed, precomposed}},
        {{precomposed, decomposed}, {precomposed, decomposed}},
    };
    for (const Case &c : cases) {
        QStringList paths = c.given;
        sortPathsByCodePoints(paths);
        EXPECT_EQ(paths, c.sorted);
    }
}

// Only top-level files whose names begin with "demo" in any case and have an icon extension are
// listed, so "demo1.txt", "other.png" and "sub/demo0.png" are left out.
TEST_F(CandidateLoadingTest, DemoUrlsAreDemoIconsInNaturalOrder)
{
    for (const char *name :
         {"demo10.png", "demo2.png", "Demo-star.svg", "demo1.txt", "other.png", "demo3.PNG"})
        writePng(path(name));
    QDir().mkpath(path("sub"));
    writePng(path("sub/demo0.png"));

    const QStringList found = paths(demoURLs(dir.path()));
    ASSERT_EQ(found.size(), 4);
    EXPECT_TRUE(found.contains(path("Demo-star.svg")));
    // Numbers in the names compare as numbers, so demo2 < demo3 < demo10, although "demo10" would
    // come before "demo2" by code point.
    EXPECT_LT(found.indexOf(path("demo2.png")), found.indexOf(path("demo3.PNG")));
    EXPECT_LT(found.indexOf(path("demo3.PNG")), found.indexOf(path("demo10.png")));

    // A missing folder gives an empty list, not an error.
    EXPECT_TRUE(demoURLs(path("no-such-folder")).isEmpty());
}

TEST(DemoIconsTest, ShippedDemoIconsAllLoadAndStartWithAVectorGlyph)
{
    const QList<QUrl> demos = demoURLs();
    // The shipped set must load in full and between them cover SVG, PDF and raster sources.
    ASSERT_GE(demos.size(), 3);
    EXPECT_EQ(demos.first().fileName(), "demo1-bell.svg");
    QSet<Derivation> kinds;
    for (const QUrl &url : demos) {
        SCOPED_TRACE(qPrintable(url.toLocalFile()));
        const auto candidate = load(url);
        ASSERT_TRUE(candidate);
        kinds.insert(candidate->derivation);
    }
    EXPECT_TRUE(kinds.contains(Derivation::sourceVectorSVG));
    EXPECT_TRUE(kinds.contains(Derivation::sourceVectorPDF));
    EXPECT_TRUE(kinds.contains(Derivation::sourceRaster));
}

TEST(DemoIconsTest, FirstDemoIconIsAMonochromeGlyphThatTracesIntoItsOwnShape)
{
    const QList<QUrl> demos = demoURLs();
    ASSERT_FALSE(demos.isEmpty());
    const auto first = load(demos.first());
    ASSERT_TRUE(first);

    // Drawn centred on a white 256-pixel square and traced with the default parameters, as the
    // self-test and the vectorise sheet do.
    constexpr int side = 256;
    QImage canvas(side, side, QImage::Format_RGBA8888);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        const QSizeF size = first->image.size();
        // The icon is scaled to fit and centred. For example, a 30 × 20 icon scales by 256 / 30 ≈
        // 8.53 to 256 × 170.7 and is drawn about 42.7 pixels from the top.
        const QSizeF drawn = size * std::min(side / size.width(), side / size.height());
        first->image.draw(painter,
                          QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn));
    }
    const auto isDark = [](const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    qsizetype grey = 0;
    qsizetype dark = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int level = qGray(canvas.pixel(x, y));
            // Mid-tone pixels (grey 33 to 223) show how much of the image is neither ink nor
            // paper.
            grey += level > 32 && level < 224;
            dark += isDark(canvas, x, y);
        }
    }
    EXPECT_LT(grey, side * side / 50); // only the anti-aliased edge
    // More than a tenth of the square (6,553 pixels) must be ink, so an almost empty drawing
    // fails.
    EXPECT_GT(dark, side * side / 10);

    // The image is copied row by row, so the buffer is packed at side × 4 bytes a row whatever
    // stride the QImage uses.
    std::vector<uint8_t> rgba(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        std::memcpy(rgba.data() + size_t(y) * side * 4, canvas.constScanLine(y), size_t(side) * 4);
    char *error = nullptr;
    char *svg = nookly_trace(rgba.data(), side, side, 4, 6, 60, 45, 8, 4.0, 0, true, &error);
    // On failure the call returns null and fills error, which the assertion reports. On success
    // the result is copied into traced before nookly_free_string releases it.
    ASSERT_TRUE(svg) << error;
    const QByteArray traced(svg);
    nookly_free_string(svg);

    QImage redrawn(side, side, QImage::Format_ARGB32);
    redrawn.fill(Qt::white);
    {
        QPainter painter(&redrawn);
        QSvgRenderer(traced).render(&painter, QRectF(0, 0, side, side));
    }
    qsizetype differing = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            differing += isDark(canvas, x, y) != isDark(redrawn, x, y);
    }
    // Fewer than 1% of pixels (655) may differ in dark or light between the original and the
    // redrawn trace.
    EXPECT_LT(differing, side * side / 100);
}

TEST(ContentTypesTest, OpenPanelOffersOnlyIconFilesInEveryCaseOfTheCommonExtensions)
{
    // A single filter string must hold every case of each pattern. The pattern must be followed by
    // a space or ')', so that only a whole pattern counts, not a prefix of a longer one.
    const QStringList &filters = supportedContentTypes();
    ASSERT_EQ(filters.size(), 1);
    for (const char *pattern : {"*.pdf", "*.PDF", "*.svg", "*.SVG", "*.png", "*.PNG", "*.jpeg", "*.heic"})
        EXPECT_TRUE(filters.first().contains(QString::fromLatin1(pattern) + u' ') ||
                    filters.first().contains(QString::fromLatin1(pattern) + u')'))
            << pattern;
}
