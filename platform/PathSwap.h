#pragma once

#include <QString>

// Renames that never lose what stands at their target. Paths are taken as entries: a symbolic
// link is moved as the link, never followed. Each returns 0 or the errno of the failure.
namespace nookly::pathSwap {

// Renames `from` to `to` only when nothing stands at `to` (EEXIST otherwise).
int renameNoReplace(const QString &from, const QString &to);

// Puts the entry `fresh` at `path` in one step, in place of whatever stands there (a folder, a
// file or a link), which moves to `fresh`'s old name: `displaced` is then that name, for the
// caller to remove, or empty when nothing stood at `path`. On failure both stay as they were.
int swapIntoPlace(const QString &fresh, const QString &path, QString &displaced);

// The same with two renames, for file systems that cannot exchange two entries in one step:
// the old entry first moves to a hidden sibling (then `displaced`), and moves back should the
// second rename fail. Between the two renames nothing stands at `path`, but the old entry is
// whole under its hidden name at every moment.
int swapIntoPlaceByRenames(const QString &fresh, const QString &path, QString &displaced);

// A new empty folder beside `path` (in the same folder, so on the same file system), hidden
// (its name starts with a full stop) and named so that no other entry is taken. Empty when
// none could be made; `error` then holds the errno.
QString makeHiddenSibling(const QString &path, int &error);

} // namespace nookly::pathSwap
