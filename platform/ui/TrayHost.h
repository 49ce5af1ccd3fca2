#pragma once

#include "platform/TrayRow.h"

#include <QString>

#include <functional>
#include <memory>

class QMenu;

namespace nookly {

// Shows the status item on the system tray as a row of items (see TrayRow). Every item of a
// row shares the tooltip, the context menu and the left-click action. Tests use a fake.
class TrayHost {
  public:
    // Builds the context menu when it is asked for; the host owns it from then on.
    using MenuFactory = std::function<std::unique_ptr<QMenu>()>;

    virtual ~TrayHost() = default;

    // Replaces whatever row is shown by new items for `row`, in its order.
    virtual void showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                         std::function<void()> activated) = 0;
    // Renews the tooltip of the items shown.
    virtual void setToolTip(const QString &toolTip) = 0;
    // Removes every item from the tray.
    virtual void hideAll() = 0;
};

} // namespace nookly
