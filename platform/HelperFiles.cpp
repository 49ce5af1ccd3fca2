/*
 * Finds a file that ships with the application from the executable's real path, read through
 * /proc/self/exe. It prefers the executable's own folder and falls back to ../libexec/nookly
 * without checking that the fallback path exists.
 */
#include "platform/HelperFiles.h"

#include <QFileInfo>

namespace nookly {

QString helperFilePath(const QString &name)
{
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString dir = QFileInfo(self).absolutePath();
    const QString beside = dir + u'/' + name;
    if (QFileInfo::exists(beside))
        return beside;
    return QFileInfo(dir + QStringLiteral("/../libexec/nookly/") + name).absoluteFilePath();
}

} // namespace nookly
