// Loading speed of the icon library: a folder of 1,000 small PNG icons and a folder of 100
// SVG icons, each added through NooklyModel::add with the folder's URL, as a folder drop or
// the "choose folder" panel does. Prints the time per icon of each kind.

#include "folder_load.h"
#include "icon_files.h"
#include "library/NooklyModel.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int pngCount = 1000;
constexpr int svgCount = 100;

// Milliseconds per icon for adding the folder to a fresh library.
double millisecondsPerIcon(const QString &folder, int expected)
{
    nookly::NooklyModel model;
    return nookly::bench::millisecondsPerIcon(model, folder, expected);
}

} // namespace

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir root;
    // Keep the run away from the user's own preferences.
    ::setenv("XDG_CONFIG_HOME", qPrintable(root.path() + QStringLiteral("/config")), 1);
    ::setenv("XDG_DATA_HOME", qPrintable(root.path() + QStringLiteral("/data")), 1);
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));

    const QString pngs = root.path() + QStringLiteral("/png");
    const QString svgs = root.path() + QStringLiteral("/svg");
    nookly::bench::writePngIcons(pngs, pngCount);
    nookly::bench::writeIconFiles(svgs, svgCount, "svg",
                                  [](int i) { return nookly::bench::svgIcon(1 + i % 4); });

    const double png = millisecondsPerIcon(pngs, pngCount);
    const double svg = millisecondsPerIcon(svgs, svgCount);
    std::printf("PNG: %.3f ms per icon (%d icons)\n", png, pngCount);
    std::printf("SVG: %.3f ms per icon (%d icons)\n", svg, svgCount);
    return 0;
}
