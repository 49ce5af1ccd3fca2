#pragma once

#include <QUrl>

namespace nookly {

// Opens a web or mail link with the application the desktop registers for its scheme. Whether
// that worked is not reported: with no such application nothing happens.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl &link) = 0;
};

} // namespace nookly
