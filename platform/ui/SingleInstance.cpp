#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nookly {

namespace {

constexpr int connectTimeoutMs = 1000;
const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
const char *const bufferProperty = "nookly.request";

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}

QString socketIn(const QString &folder)
{
    return folder + QStringLiteral("/nookly-%1").arg(::getuid());
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : SingleInstance(std::move(serverName), Limits(), parent)
{
}

SingleInstance::SingleInstance(QString serverName, Limits limits, QObject *parent)
    : QObject(parent), serverName_(std::move(serverName)), limits_(limits)
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isPrivateFolder(const QString &folder)
{
    struct stat st {};
    if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0077) == 0;
}

QString SingleInstance::defaultServerName()
{
    // Read directly: QStandardPaths invents a runtime folder in the temporary folder when the
    // variable is unset, a path that another user can take first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return socketIn(runtime);
    const QString fallback = QDir::tempPath() + QStringLiteral("/nookly-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700); // an existing one is checked below
    if (isPrivateFolder(fallback))
        return socketIn(fallback);
    return {};
}

SingleInstance::Role SingleInstance::claim()
{
    if (serverName_.isEmpty() || !isPrivateFolder(QFileInfo(serverName_).absolutePath()))
        return Role::unshared;
    if (forward())
        return Role::forwarded;
    if (listen())
        return Role::primary;
    // Another launch may have started listening between the two steps above.
    if (server_->serverError() == QAbstractSocket::AddressInUseError && forward())
        return Role::forwarded;
    // Nobody answers on the name: a socket file left by an instance that did not end cleanly.
    QLocalServer::removeServer(serverName_);
    listen();
    return Role::primary;
}

bool SingleInstance::forward()
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    const int fd = int(socket.socketDescriptor());
    if (!peerIsThisUser(fd)) {
        socket.abort();
        return false;
    }
    socket.write(reopenRequest);
    if (!socket.waitForBytesWritten(connectTimeoutMs))
        return false;
    // The running instance closes the connection once it has read the request. One that is
    // quitting cuts it off unread instead, which reads here as a reset: that launch is no
    // longer there to show a window. One too busy to answer in time is taken at its word.
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    int ready = 0;
    do {
        ready = ::poll(&p, 1, connectTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0)
        return true;
    char byte = 0;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    const bool cutOff = got < 0 && errno == ECONNRESET;
    socket.abort();
    return !cutOff;
}

void SingleInstance::stopListening()
{
    // Deleting the server removes its socket file and closes it with every connection still
    // pending or open, so a request in them was never read.
    delete server_;
    server_ = nullptr;
    connections_ = 0;
}

bool SingleInstance::listen()
{
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    }
    return server_->listen(serverName_);
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        if (connections_ >= limits_.maxConnections || !peerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++connections_;
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            --connections_;
            socket->deleteLater();
        });
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
        idle->start(limits_.idleTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // The request may have arrived together with the connection: read it in this turn,
        // without waiting. A read on its own finds the socket's buffer empty until its notifier
        // fires, a turn later, and a busy window has few turns to spare.
        socket->waitForReadyRead(0);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    // Read in bounded steps into the connection's own buffer: never more than the limit is
    // held, and every byte is looked at once.
    QByteArray buffer = socket->property(bufferProperty).toByteArray();
    for (;;) {
        const QByteArray chunk = socket->read(limits_.maxMessageBytes + 1 - buffer.size());
        if (chunk.isEmpty())
            break;
        const qsizetype newline = chunk.indexOf('\n');
        if (newline >= 0) {
            buffer += chunk.left(newline + 1);
            // One request per connection: whatever follows is not read. Closed first, so the
            // launch that asked ends while the window comes up.
            socket->abort();
            if (buffer == reopenRequest)
                Q_EMIT reopenRequested();
            return;
        }
        buffer += chunk;
        if (buffer.size() > limits_.maxMessageBytes) {
            socket->abort();
            return;
        }
    }
    socket->setProperty(bufferProperty, buffer);
}

} // namespace nookly
