#pragma once

#include <QUrl>

namespace nookly {

// Brackets access to a user-chosen file or folder. Linux grants access by file permissions
// alone, so starting a scope always succeeds and stopping it does nothing; the brackets stay
// so that the order of access reads as it does on platforms with sandboxed file access.
class SecurityScope {
  public:
    explicit SecurityScope(const QUrl &url) : url_(url) {}
    // Whether access was started and must be stopped.
    bool start() { return started_ = true; }
    void stop() { started_ = false; }

  private:
    QUrl url_;
    bool started_ = false;
};

} // namespace nookly
