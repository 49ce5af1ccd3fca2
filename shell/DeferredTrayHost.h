#pragma once

#include "platform/ui/TrayHost.h"

#include <functional>
#include <memory>

namespace nookly {

// A tray host made when the first row is shown. The system's host connects to the session bus
// and asks the desktop for its colour scheme, some 10 ms that every start paid although the
// status item shows nothing until an icon is checked. Until then there is nothing to hide and
// no tooltip to renew.
class DeferredTrayHost : public TrayHost {
  public:
    explicit DeferredTrayHost(std::function<std::unique_ptr<TrayHost>()> make);
    ~DeferredTrayHost() override;

    void showRow(const TrayRow &row, const QString &toolTip, MenuFactory makeMenu,
                 std::function<void()> activated) override;
    void setToolTip(const QString &toolTip) override;
    void hideAll() override;

    // The host itself, once a row made it; null before.
    TrayHost *made() const { return host_.get(); }

  private:
    std::function<std::unique_ptr<TrayHost>()> make_;
    std::unique_ptr<TrayHost> host_;
};

} // namespace nookly
