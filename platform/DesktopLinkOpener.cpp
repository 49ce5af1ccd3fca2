/*
 * Hands each link to Qt's desktop services and discards the result.
 */
#include "platform/DesktopLinkOpener.h"

#include <QDesktopServices>

namespace nookly {

void DesktopLinkOpener::open(const QUrl &link)
{
    QDesktopServices::openUrl(link);
}

} // namespace nookly
