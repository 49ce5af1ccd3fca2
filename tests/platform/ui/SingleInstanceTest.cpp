#include "platform/ui/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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

TEST_F(SingleInstanceTest, ARequestSentWithTheConnectionIsReadInTheTurnThatAcceptsIt)
{
    // A busy window gets few turns of its event loop: a launch waits for one, not two.
    SingleInstance first(name);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    int reopens = 0;
    QObject::connect(&first, &SingleInstance::reopenRequested, [&] { ++reopens; });
    // Each turn that finds a socket ready delivers it a SockAct event.
    struct Turns : QObject {
        int socketTurns = 0;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            socketTurns += event->type() == QEvent::SockAct;
            return QObject::eventFilter(watched, event);
        }
    } turns;
    QCoreApplication::instance()->installEventFilter(&turns);

    // The launch, as another process would be: nothing of it on this event loop.
    const int launch = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path);
    ASSERT_EQ(::connect(launch, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::write(launch, "reopen\n", 7), 7);
    QDeadlineTimer deadline(10000);
    while (reopens == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QCoreApplication::instance()->removeEventFilter(&turns);
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(turns.socketTurns, 1);
    char byte = 0;
    EXPECT_EQ(::read(launch, &byte, 1), 0) << "closed once read";
    ::close(launch);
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

TEST_F(SingleInstanceTest, ALaunchWhileTheInstanceQuitsStartsAnInstanceOfItsOwn)
{
    SingleInstance first(name);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    int reopens = 0;
    QObject::connect(&first, &SingleInstance::reopenRequested, [&] { ++reopens; });

    // The first no longer runs its event loop (it is quitting): the request waits unread until
    // the socket goes, and the launch that sent it does not end without a window.
    auto second = QtConcurrent::run([this] { return SingleInstance(name).claim(); });
    QThread::msleep(500);
    first.stopListening();
    EXPECT_EQ(second.result(), SingleInstance::Role::primary);
    EXPECT_EQ(reopens, 0);
}

// Runs the event loop until `done` holds or ten seconds pass.
template <typename Done> void spinUntil(Done done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(SingleInstanceTest, ASocketFolderOthersCanEnterOrOwnIsNeverUsed)
{
    QTemporaryDir open;
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    EXPECT_EQ(SingleInstance(open.filePath(QStringLiteral("s"))).claim(), SingleInstance::Role::unshared);
    EXPECT_FALSE(QFileInfo::exists(open.filePath(QStringLiteral("s"))));

    if (::geteuid() == 0) { // only root can give a folder to someone else
        QTemporaryDir foreign;
        ASSERT_EQ(::chown(QFile::encodeName(foreign.path()).constData(), 65534, 65534), 0);
        EXPECT_EQ(SingleInstance(foreign.filePath(QStringLiteral("s"))).claim(),
                  SingleInstance::Role::unshared);
    }

    // Without a runtime folder the fallback in the temporary folder is used only when it is
    // this user's own and private, never when someone made it first.
    const QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    qputenv("TMPDIR", tmp.path().toUtf8());
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = tmp.filePath(QStringLiteral("nookly-%1").arg(::getuid()));
    const QString made = SingleInstance::defaultServerName();
    EXPECT_EQ(made, fallback + QStringLiteral("/nookly-%1").arg(::getuid()));
    EXPECT_EQ(QFileInfo(fallback).permissions() & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fallback).constData(), 0755), 0);
    EXPECT_EQ(SingleInstance::defaultServerName(), QString());
    qputenv("TMPDIR", oldTmp);
    if (!oldRuntime.isEmpty())
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST_F(SingleInstanceTest, JunkAndIdleClientsAreCutOffAndLaterLaunchesStillGetThrough)
{
    SingleInstance::Limits limits;
    limits.idleTimeoutMs = 200;
    SingleInstance first(name, limits);
    ASSERT_EQ(first.claim(), SingleInstance::Role::primary);
    int reopens = 0;
    QObject::connect(&first, &SingleInstance::reopenRequested, [&] { ++reopens; });

    QLocalSocket flood;
    flood.connectToServer(name);
    ASSERT_TRUE(flood.waitForConnected(1000));
    flood.write(QByteArray(1 << 20, 'x')); // endless bytes without a newline
    QLocalSocket idle;
    idle.connectToServer(name);
    ASSERT_TRUE(idle.waitForConnected(1000));
    QLocalSocket wrong;
    wrong.connectToServer(name);
    ASSERT_TRUE(wrong.waitForConnected(1000));
    wrong.write("open sesame\n");

    spinUntil([&] {
        return flood.state() == QLocalSocket::UnconnectedState &&
               idle.state() == QLocalSocket::UnconnectedState &&
               wrong.state() == QLocalSocket::UnconnectedState;
    });
    EXPECT_EQ(flood.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(idle.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(wrong.state(), QLocalSocket::UnconnectedState);
    EXPECT_EQ(reopens, 0);

    auto second = QtConcurrent::run([this] { return SingleInstance(name).claim(); });
    spinUntil([&] { return reopens > 0 && second.isFinished(); });
    EXPECT_EQ(second.result(), SingleInstance::Role::forwarded);
    EXPECT_EQ(reopens, 1);
}

} // namespace
} // namespace nookly
