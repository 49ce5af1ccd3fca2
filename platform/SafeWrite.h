#pragma once

#include <QByteArray>
#include <QString>

namespace nookly {

// The system's text for an errno value ("No space left on device"), in the user's locale.
QString systemReason(int error);

// Replaces the file at `path` with `bytes` in one step, or leaves the old file as it was.
// Every byte must reach the disk: a short write (a full disk writes part of a buffer and then
// fails), a failed flush or a failed sync cancels the replacement. Returns the system's reason
// for a failure, or an empty text on success.
QString replaceFileContents(const QString &path, const QByteArray &bytes);

// Creates the folder with any missing parents. Returns the system's reason for a failure (also
// when something that is not a folder stands there), or an empty text on success.
QString createFolders(const QString &path);

// Waits until the entries of the folder at `path` (names added, renamed or removed there) are
// on disk; not the data of the files they name.
QString syncFolderEntries(const QString &path);

// replaceFileContents for the entry at `path` itself: where a symbolic link stands, the link is
// replaced by the new file and what it names is left untouched (replaceFileContents writes the
// file the link names). Returns the system's reason for a failure, or an empty text.
QString replaceEntryContents(const QString &path, const QByteArray &bytes);

} // namespace nookly
