#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace nookly {

// Keeps the entry at `path` (a file, or a symbolic link as the link, never what it names)
// under one of `keptNames` before the caller replaces it, so that no generation of a file the
// application cannot read is ever lost to a new one. Each generation gets a name of its own:
// - an entry already kept (the same file under a kept name, or the same bytes, or a link to
//   the same place) is not kept twice;
// - otherwise the first free name takes it;
// - when every name is taken, the generation kept longest that `droppable` allows (it names a
//   kept name) is removed and its name reused; when none may go, nothing is kept.
// The entry stays at `path` where the file system has hard links (it moves to its kept name
// where it has none). True when the entry is kept (or nothing stands at `path`), so the caller
// may replace it; false when it is not, and the caller must leave it as it is.
bool keepGeneration(const QString &path, const QStringList &keptNames,
                    const std::function<bool(const QString &kept)> &droppable);

} // namespace nookly
