#pragma once

#include "platform/Alerts.h"

namespace nookly {

// Alerts as application-modal QMessageBoxes over the active window.
class MessageBoxAlerts : public Alerts {
  public:
    std::optional<qsizetype> run(const AlertRequest &request) override;
};

} // namespace nookly
