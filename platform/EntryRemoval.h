#pragma once

#include <QString>

#include <optional>

// Removing an entry whole (a folder with everything in it, a file, or a link as the link, never
// what it names), and telling beforehand whether that can succeed.
namespace nookly::entryremoval {

// What stopped a removal: the entry that could not be removed (or read) and the errno.
struct Failure {
    QString path;
    int error = 0;
};

// The first thing inside the entry at `path` that would keep it from being removed whole, as
// far as can be told without removing anything: a folder that cannot be read, or whose entries
// this process may not remove; an entry marked immutable or append-only; a file system mounted
// inside. None when nothing stands in the way (or nothing stands at `path`). Whether `path`
// itself can leave its folder is not judged.
std::optional<Failure> obstacle(const QString &path);

// Removes the entry at `path` whole, going on past what cannot be removed so that as little as
// possible is left. The first failure, or none when nothing is left (or nothing stood there).
std::optional<Failure> removeEntry(const QString &path);

} // namespace nookly::entryremoval
