/*
 * Runs the widget tests in an offscreen QApplication that carries the application's names and uses
 * isolated user folders.
 */
#include "shell/Launch.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // This comes before the QApplication, so no Qt object has read a path yet.
    nookly::test::isolateUserFolders();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the application does.
    nookly::endAtOnceIfThreadsBusy(result);
    return result;
}
