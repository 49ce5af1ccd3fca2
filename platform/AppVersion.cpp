/*
 * Answers the application's version, or "1.0" when none was set.
 */
#include "platform/AppVersion.h"

#include <QCoreApplication>

namespace nookly {

QString appVersionString()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

} // namespace nookly
