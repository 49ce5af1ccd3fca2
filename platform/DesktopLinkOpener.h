#pragma once

#include "platform/LinkOpener.h"

namespace nookly {

// Opens links through QDesktopServices (xdg-open on Linux).
class DesktopLinkOpener : public LinkOpener {
  public:
    void open(const QUrl &link) override;
};

} // namespace nookly
