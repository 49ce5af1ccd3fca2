#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace nookly {

// One running application per user. The first launch listens on a local socket; a later launch
// finds it there, asks it to show its main window and ends. (Lives with the windowing layer
// only because that is where QtNetwork is linked; it draws nothing.)
//
// The socket is only ever used inside a folder that belongs to the user and that no one else
// may enter (mode 0700, checked), and both ends check that the other runs as the same user:
// otherwise another local user could answer every launch and make it exit.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    enum class Role {
        primary,   // listening for later launches
        forwarded, // a running instance was asked to reopen; this launch should end
        unshared,  // no private folder for the socket: this launch runs on its own
    };

    struct Limits {
        // The only request is a line of a few bytes; a few kilobytes bound whatever a client
        // sends before the connection is closed.
        qint64 maxMessageBytes = 4096;
        // A launch forwards in a few milliseconds; a connection quiet for this long is closed.
        int idleTimeoutMs = 5000;
        // Connections open at once; more are closed as they come.
        int maxConnections = 8;
    };

    // `serverName` is an absolute socket path (empty: no private folder was found).
    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    SingleInstance(QString serverName, Limits limits, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The user's own socket "nookly-<uid>" in $XDG_RUNTIME_DIR when that folder is private
    // to the user, else in the private folder "nookly-<uid>" of the temporary folder (created
    // with mode 0700); empty when neither is private to the user.
    static QString defaultServerName();
    // Whether `folder` is a folder (not a link) owned by this user that nobody else may enter.
    static bool isPrivateFolder(const QString &folder);

    // Forwards a reopen request to a running instance (forwarded), or starts listening for them
    // (primary). A stale socket left by a crashed instance is replaced. When listening is not
    // possible at all the application still runs, as primary, without the reopen path. Without
    // a private folder for the socket nothing is tried (unshared).
    Role claim();

    // Stops listening at once, when the application starts to quit: the socket's name goes
    // (while it is still this instance's), requests not yet read are cut off unread, so the
    // launch that sent one starts an instance of its own rather than end with no window.
    void stopListening();

  Q_SIGNALS:
    // A later launch asked this instance to show its main window.
    void reopenRequested();

  private:
    bool forward();
    bool listen();
    void acceptConnections();
    void readFrom(QLocalSocket *socket);

    QString serverName_;
    Limits limits_;
    QLocalServer *server_ = nullptr;
    int connections_ = 0;
};

} // namespace nookly
