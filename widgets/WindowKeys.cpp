/*
 * Gives a window one action, parented to that window, whose shortcuts are Escape plus the
 * platform's Close bindings; triggering it closes the window.
 */
#include "widgets/WindowKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace nookly {

void closeOnEscapeAndCloseKey(QWidget *window)
{
    auto *close = new QAction(window);
    close->setObjectName(QStringLiteral("closeWindowKeys"));
    QList<QKeySequence> keys{QKeySequence(Qt::Key_Escape)};
    keys += QKeySequence::keyBindings(QKeySequence::Close);
    close->setShortcuts(keys);
    // The keys act anywhere inside this window but not in other windows.
    close->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    // The shortcut is live only once the action is added to the window.
    window->addAction(close);
}

} // namespace nookly
