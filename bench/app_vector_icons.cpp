// Untrusted vector icons: loading 100 SVG and 100 PDF icons through NooklyModel::add, each
// vetted by the decoder process, and repainting 100 vector icons the way the tray row (tinted
// template at 22 points, 2x) and the library rows (32-point thumbnails, 2x) draw them. Prints
// milliseconds per icon for loading (with and without starting the decoder), the first paint
// and a repaint, and how many times vector bytes were parsed after the first paint (the cache
// should make that none).

#include "folder_load.h"
#include "icon_files.h"
#include "library/NooklyModel.h"
#include "platform/DecoderPool.h"
#include "platform/TemplateTint.h"
#include "platform/VectorRendering.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int iconCount = 100;
constexpr int repaints = 20;

QByteArray svgIcon(int i)
{
    return nookly::bench::svgIcon(1 + i % 4);
}

QByteArray pdfIcon(int i)
{
    return nookly::bench::pdfIcon(QRectF(2, 2, 14 + i % 5, 18));
}

// One repaint of the tray row and the library: milliseconds for all icons.
double paintMilliseconds(const QList<nookly::IconCandidate> &icons)
{
    QImage row(64, 64, QImage::Format_ARGB32_Premultiplied);
    row.setDevicePixelRatio(2);
    QElapsedTimer timer;
    timer.start();
    for (const nookly::IconCandidate &icon : icons) {
        row.fill(Qt::transparent);
        QPainter painter(&row);
        painter.drawImage(QPointF(0, 0), nookly::templateTinted(icon.image, QSizeF(22, 22), 2.0, Qt::black));
        icon.image.draw(painter, QRectF(0, 0, 32, 32));
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir root;
    ::setenv("XDG_CONFIG_HOME", qPrintable(root.path() + QStringLiteral("/config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(root.path() + QStringLiteral("/data")), 1);
    QGuiApplication app(argc, argv);

    nookly::bench::writeIconFiles(root.path() + QStringLiteral("/svg"), iconCount, "svg", svgIcon);
    nookly::bench::writeIconFiles(root.path() + QStringLiteral("/svg2"), iconCount, "svg", svgIcon);
    nookly::bench::writeIconFiles(root.path() + QStringLiteral("/pdf"), iconCount, "pdf", pdfIcon);

    nookly::NooklyModel model;
    const double svgCold =
        nookly::bench::millisecondsPerIcon(model, root.path() + QStringLiteral("/svg"), iconCount);
    const double svgWarm =
        nookly::bench::millisecondsPerIcon(model, root.path() + QStringLiteral("/svg2"), iconCount);
    const double pdf =
        nookly::bench::millisecondsPerIcon(model, root.path() + QStringLiteral("/pdf"), iconCount);
    std::printf("load SVG, decoder started by the first: %.3f ms per icon (%d icons)\n", svgCold, iconCount);
    std::printf("load SVG, decoder running:              %.3f ms per icon (%d icons)\n", svgWarm, iconCount);
    std::printf("load PDF, decoder running:              %.3f ms per icon (%d icons)\n", pdf, iconCount);
    std::printf("decoder starts: %d\n", nookly::DecoderPool::shared().starts());

    // 50 SVG and 50 PDF icons.
    QList<nookly::IconCandidate> icons = model.candidates().mid(0, iconCount / 2);
    icons += model.candidates().mid(2 * iconCount, iconCount / 2);
    const double first = paintMilliseconds(icons);
    const quint64 parsed = nookly::vectorRendering::parseCount();
    double again = 0;
    for (int i = 0; i < repaints; ++i)
        again += paintMilliseconds(icons);
    std::printf("paint %d vector icons, first: %.3f ms, repaint: %.3f ms\n", int(icons.size()), first,
                again / repaints);
    std::printf("parses after the first paint: %llu\n",
                static_cast<unsigned long long>(nookly::vectorRendering::parseCount() - parsed));
    return 0;
}
