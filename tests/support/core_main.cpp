#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    // Widget-free tests still paint (PDF, SVG, scaled PNGs), which needs a GUI application
    // but never a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    nookly::test::isolateUserFolders();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
