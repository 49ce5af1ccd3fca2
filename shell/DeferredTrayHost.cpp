/*
 * Wraps a tray host that the factory builds on the first showRow; before that, setToolTip and
 * hideAll do nothing.
 */
#include "shell/DeferredTrayHost.h"

namespace nookly {

DeferredTrayHost::DeferredTrayHost(std::function<std::unique_ptr<TrayHost>()> make) : make_(std::move(make))
{
}

DeferredTrayHost::~DeferredTrayHost() = default;

void DeferredTrayHost::showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                               std::function<void()> activated)
{
    // Built at most once, so later rows reuse the same host.
    if (!host_)
        host_ = make_();
    host_->showRow(row, toolTip, std::move(makeMenu), std::move(activated));
}

void DeferredTrayHost::setToolTip(const QString &toolTip)
{
    if (host_)
        host_->setToolTip(toolTip);
}

void DeferredTrayHost::hideAll()
{
    if (host_)
        host_->hideAll();
}

} // namespace nookly
