#pragma once

// What an export left on disk, read back for the export tests.

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace nookly::test::exported {

// Every entry of `folder`, hidden and system ones included, sorted by name.
inline QStringList entriesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

inline QStringList fileNames(const QList<QUrl> &urls)
{
    QStringList names;
    for (const QUrl &url : urls)
        names << url.fileName();
    return names;
}

} // namespace nookly::test::exported
