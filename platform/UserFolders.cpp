/*
 * Finds the user's Documents folder by reading the last absolute XDG_DOCUMENTS_DIR line from
 * user-dirs.dirs in the config folder, falling back to Documents in the home folder.
 * namedDocumentsFolder reads and expands the file's value, and userDocumentsFolder rejects a
 * result that is the home folder itself or not an existing directory.
 */
#include "platform/UserFolders.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFileInfo>

namespace nookly {

namespace {

// The value of XDG_DOCUMENTS_DIR: a quoted path, absolute or starting with "$HOME".
std::optional<QString> namedDocumentsFolder(const QString &home)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored in favour of home/.config.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = home + QStringLiteral("/.config");
    const std::optional<QByteArray> file =
        readRegularFile(config + QStringLiteral("/user-dirs.dirs"), 64 * 1024);
    if (!file)
        return std::nullopt;
    std::optional<QString> named;
    for (const QByteArray &raw : file->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString key = QStringLiteral("XDG_DOCUMENTS_DIR=");
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        // Quotes are stripped only when the value both starts and ends with one, so a lone quote
        // stays and the value then fails the absolute-path test below.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // "$HOME/Docs" becomes home + "/Docs"; five characters are dropped.
        if (value.startsWith(QStringLiteral("$HOME")))
            value = home + value.mid(5);
        if (QDir::isAbsolutePath(value))
            named = QDir::cleanPath(value); // the last assignment holds, as for the shell
    }
    return named;
}

} // namespace

std::optional<QString> userDocumentsFolder()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const QString folder = namedDocumentsFolder(home).value_or(home + QStringLiteral("/Documents"));
    // Both sides are cleaned paths, so an entry of "$HOME/" cleans to the home folder and yields
    // none.
    if (folder == home || !QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

} // namespace nookly
