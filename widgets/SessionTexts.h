#pragma once

#include <QDateTime>
#include <QString>

namespace nookly {

// How a remembered session is named wherever it is listed (the history sheet, the recent
// sessions submenu, the workspace's chips), so that all of them agree.

// The session's date in the interface locale's short date and short time, in local time,
// without seconds: sessions lie hours or days apart, and some locales' short time (the C
// locale's among them) carries seconds.
QString sessionDateText(const QDateTime &updatedAt);

// A shorter form for a chip in a narrow bar: the time alone for a session of `now`'s day, the
// day and month for one of the same year, the short date for an older one.
QString compactSessionDateText(const QDateTime &updatedAt, const QDateTime &now);

// The number of files of a session or of icons in the library ("3 图", "1 icon", "3 icons").
QString iconCountText(qint64 count);

} // namespace nookly
