#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace nookly {

// One running application per user. The first launch listens on a local socket; a later launch
// finds it there, asks it to show its main window and ends. (Lives with the windowing layer
// only because that is where QtNetwork is linked; it draws nothing.)
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    enum class Role { primary, forwarded };

    // `serverName` is a socket name or an absolute socket path.
    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's own socket: in the runtime folder (private to the user), named after the user.
    static QString defaultServerName();

    // Forwards a reopen request to a running instance (forwarded), or starts listening for them
    // (primary). A stale socket left by a crashed instance is replaced. When listening is not
    // possible at all the application still runs, as primary, without the reopen path.
    Role claim();

  Q_SIGNALS:
    // A later launch asked this instance to show its main window.
    void reopenRequested();

  private:
    bool forward();
    bool listen();
    void readRequest();

    QString serverName_;
    QLocalServer *server_ = nullptr;
};

} // namespace nookly
