#include "platform/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QtConcurrent/QtConcurrentRun>

namespace nookly {
namespace {

// The socket path inside a private folder, so no other test process or user instance shares it.
class SingleInstanceTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("nookly-test"));
};

TEST_F(SingleInstanceTest, ALaterLaunchForwardsToTheRunningOne)
{
    SingleInstance first(name);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    int reopens = 0;
    QObject::connect(&first, &SingleInstance::reopenRequested, [&] { ++reopens; });

    // The second launch blocks while it talks to the first, which must keep its event loop
    // going meanwhile, as the running application does.
    auto second = QtConcurrent::run([this] { return SingleInstance(name).claim(); });
    QDeadlineTimer deadline(10000);
    while (reopens == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    EXPECT_EQ(second.result(), SingleInstance::Role::forwarded);
    EXPECT_EQ(reopens, 1);
}

TEST_F(SingleInstanceTest, AStaleSocketLeftByACrashIsTakenOver)
{
    // What a crashed instance leaves behind: the socket's path, with nobody listening.
    QFile leftover(name);
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();

    SingleInstance instance(name);
    EXPECT_EQ(instance.claim(), SingleInstance::Role::primary);

    auto later = QtConcurrent::run([this] { return SingleInstance(name).claim(); });
    QDeadlineTimer deadline(10000);
    while (!later.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(later.result(), SingleInstance::Role::forwarded);
}

} // namespace
} // namespace nookly
