#include "library/BackgroundLoader.h"
#include "platform/ScreenDrawings.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    nookly::test::isolateUserFolders();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Nookly"));
    QCoreApplication::setApplicationName(QStringLiteral("Nookly"));
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // As the application does: a thread still decoding or drawing would meet the static
    // destructors.
    if (nookly::BackgroundLoader::threadsBusy() || nookly::ScreenDrawings::busy()) {
        std::fflush(nullptr);
        ::_exit(result);
    }
    return result;
}
