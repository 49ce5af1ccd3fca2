/*
 * Raises and activates windows, and skips the raise on the offscreen and minimal platforms.
 */
#include "platform/ui/WindowFront.h"

#include <QGuiApplication>
#include <QWidget>

namespace nookly {

bool hasWindowStack()
{
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

void bringToFront(QWidget *window)
{
    if (hasWindowStack())
        window->raise();
    window->activateWindow();
}

} // namespace nookly
