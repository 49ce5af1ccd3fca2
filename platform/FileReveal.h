#pragma once

#include <QList>
#include <QUrl>

namespace nookly {

// Shows files or folders selected in the desktop's file manager. Whether that worked is not
// reported: an export that wrote its files has succeeded whatever the file manager does.
class FileReveal {
  public:
    virtual ~FileReveal() = default;
    virtual void reveal(const QList<QUrl> &items) = 0;
};

} // namespace nookly
