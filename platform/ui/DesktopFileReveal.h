#pragma once

#include "platform/FileReveal.h"

namespace nookly {

// Reveals through the freedesktop file-manager interface (org.freedesktop.FileManager1
// ShowItems on the session bus), which opens the folder holding the items with them selected.
// Without a file manager answering there, the folder of the first item is opened through
// QDesktopServices instead.
class DesktopFileReveal : public FileReveal {
  public:
    void reveal(const QList<QUrl> &items) override;
};

} // namespace nookly
