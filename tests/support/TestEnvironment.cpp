/*
 * Points HOME and the XDG config, data, cache and state folders into one temporary folder, so
 * tests never touch the user's real ones, and clears the stored QSettings on request. The
 * temporary folder is created on first use and lasts until the process ends.
 */
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

namespace nookly::test {

namespace {
QTemporaryDir *home()
{
    // A function-local static, so every caller shares the same folder.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nookly-test-XXXXXX"));
    return &dir;
}
} // namespace

void isolateUserFolders()
{
    const QByteArray root = home()->path().toUtf8();
    const auto set = [&](const char *name, const char *sub) {
        const QByteArray path = root + sub;
        QDir().mkpath(QString::fromUtf8(path));
        ::setenv(name, path.constData(), 1);
    };
    set("HOME", "");
    set("XDG_CONFIG_HOME", "/.config");
    set("XDG_DATA_HOME", "/.local/share");
    set("XDG_CACHE_HOME", "/.cache");
    set("XDG_STATE_HOME", "/.local/state");
}

QString isolatedHome()
{
    return home()->path();
}

void clearPreferences()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

} // namespace nookly::test
