// Writing image sets in bulk, the batch export's work: 500 bitmap icons (64 x 64 PNG sources)
// as PNGs at 1x, 2x and 3x of 16 points with their Contents.json, and 500 SVG icons written as
// PDF. Targets: under 5 ms per bitmap image set, under 2 ms per vector image set, every set on
// disk before it counts. The time per image set is the benchmark's "per_set" counter; a whole
// batch of 500 bitmap sets taking more than half a second is why the batch sheet writes away
// from the main thread.
//
// The sets are written where a user's would be, on a disk: in the folder NOOKLY_BENCH_DIR names,
// else in the working folder, never in /tmp, which may be a tmpfs that syncs for free. The
// label names the file system measured.

#include "export/ExportOptions.h"
#include "export/ImagesetBatch.h"
#include "icon_files.h"
#include "library/IconCandidate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <sys/vfs.h>

namespace {

constexpr int setsPerBatch = 500;

QByteArray pngIcon(int i)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(i * 37 % 360, 200, 200));
    painter.drawEllipse(QRectF(6 + i % 7, 6, 50, 50 - i % 9));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svgIcon(int i)
{
    return nookly::bench::svgIcon(1 + i % 4);
}

// The one-page PDF that loading makes of an SVG source.
QByteArray pdfOf(const nookly::Image &svg)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(svg.size(), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    svg.draw(painter, QRectF(QPointF(0, 0), svg.size()));
    painter.end();
    return bytes;
}

nookly::ImagesetBatch batchOf(bool vector)
{
    QList<nookly::IconCandidate> candidates;
    QSet<QUuid> ids;
    for (int i = 0; i < setsPerBatch; ++i) {
        nookly::IconCandidate c;
        c.id = QUuid::createUuid();
        c.sourceID = c.id;
        c.displayName = QStringLiteral("icon %1").arg(i);
        if (vector) {
            c.derivation = nookly::Derivation::sourceVectorSVG;
            c.vectorSVGData = svgIcon(i);
            c.image = nookly::Image::fromData(*c.vectorSVGData, QStringLiteral("svg"));
            c.vectorPDFData = pdfOf(c.image);
            c.url = QUrl::fromLocalFile(QStringLiteral("/icons/icon%1.svg").arg(i));
        } else {
            c.derivation = nookly::Derivation::sourceRaster;
            c.image = nookly::Image::fromData(pngIcon(i), QStringLiteral("png"));
            c.naturalPixelSize = QSizeF(64, 64);
            c.url = QUrl::fromLocalFile(QStringLiteral("/icons/icon%1.png").arg(i));
        }
        candidates << c;
        ids << c.id;
    }
    return nookly::ImagesetBatch::of(candidates, ids);
}

QString benchFolder()
{
    const QByteArray chosen = qgetenv("NOOKLY_BENCH_DIR");
    return (chosen.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(chosen)) +
           QStringLiteral("/export-bench-XXXXXX");
}

std::string fileSystemOf(const QString &path)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return "unknown file system";
    switch (fs.f_type) {
    case 0xEF53:
        return "ext4";
    case 0x01021994:
        return "tmpfs";
    case 0x58465342:
        return "xfs";
    case 0x9123683E:
        return "btrfs";
    default:
        return "file system 0x" + QByteArray::number(qulonglong(fs.f_type), 16).toStdString();
    }
}

void writeBatch(benchmark::State &state, bool vector)
{
    const nookly::ImagesetBatch batch = batchOf(vector);
    nookly::ExportOptions options; // 16 pt, template, PDF
    QTemporaryDir dir(benchFolder());
    state.SetLabel(fileSystemOf(dir.path()));
    int round = 0;
    for (auto _ : state) {
        // A fresh folder each round, so every image set is written anew, not replaced.
        const QUrl folder = QUrl::fromLocalFile(dir.filePath(QString::number(round++)));
        benchmark::DoNotOptimize(nookly::writeImagesetBatch(batch, options, folder));
        state.PauseTiming();
        QDir(folder.toLocalFile()).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["per_set"] = benchmark::Counter(double(state.iterations()) * setsPerBatch,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BitmapImagesets500(benchmark::State &state)
{
    writeBatch(state, false);
}

void BM_VectorImagesetsAsPDF500(benchmark::State &state)
{
    writeBatch(state, true);
}

BENCHMARK(BM_BitmapImagesets500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BM_VectorImagesetsAsPDF500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
