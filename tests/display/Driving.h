#pragma once

// Driving the built application from outside, as a user would: a fresh home for each test, the
// application started as its own process, and windows found and typed into with xdotool.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace nookly::test {

// Runs the event loop until `done` holds or the deadline passes; returns whether it holds.
inline bool waitFor(const std::function<bool()> &done, int milliseconds = 15000, int pollMilliseconds = 50)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(pollMilliseconds);
    }
    return true;
}

// Runs xdotool and answers its standard output, trimmed; empty when it fails.
inline QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The ids of the mapped windows titled exactly `title`.
inline QStringList visibleWindowsTitled(const QString &title)
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')});
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

// This process's environment with home, XDG folders and runtime folder moved below `root`, so
// that preferences, session history and the instance socket are shared with nothing else; the
// self-test stays off.
inline QProcessEnvironment isolatedEnvironment(const QString &root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), root);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    const QString runtime = root + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("TESSELKO_SMOKE"));
    return environment;
}

// Starts the built application in `environment`, its error output passed through.
inline void launchApp(QProcess &process, const QProcessEnvironment &environment)
{
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(NOOKLY_APP_PATH), {});
    ASSERT_TRUE(process.waitForStarted(10000));
}

// Kills what a failed test left running.
inline void killIfRunning(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// The folder panel, titled in the interface's language (English where the system's is not
// Chinese).
inline QStringList folderPanels()
{
    return visibleWindowsTitled(QStringLiteral("选择图标文件夹")) +
           visibleWindowsTitled(QStringLiteral("Choose Icon Folder"));
}

// "添加文件夹…" from its shortcut; the folder's path typed into the panel.
inline void chooseFolder(const QString &window, const QString &folder)
{
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+shift+o")});
    ASSERT_TRUE(waitFor([] { return folderPanels().size() == 1; })) << "no folder panel appeared";
    const QString panel = folderPanels().first();
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), panel});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), folder});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_TRUE(waitFor([] { return folderPanels().isEmpty(); })) << "the folder panel stayed";
}

} // namespace nookly::test
