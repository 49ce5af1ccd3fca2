#include "platform/ui/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace nookly {

namespace {
constexpr int connectTimeoutMs = 1000;
const QByteArray reopenRequest = QByteArrayLiteral("reopen\n");
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), serverName_(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    const QString name = QStringLiteral("nookly-%1").arg(::getuid());
    // The runtime folder is private to the user (mode 0700), so no other user can take the name
    // first; without one the socket falls back to the temporary folder.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + QLatin1Char('/') + name;
}

SingleInstance::Role SingleInstance::claim()
{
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
    socket.write(reopenRequest);
    const bool sent = socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return sent;
}

bool SingleInstance::listen()
{
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
    }
    return server_->listen(serverName_);
}

void SingleInstance::readRequest()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto drain = [this, socket] {
            // Only a whole request line counts; anything else on the socket is ignored.
            while (socket->canReadLine()) {
                if (socket->readLine() == reopenRequest)
                    Q_EMIT reopenRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, drain);
        // The request may have arrived together with the connection.
        drain();
    }
}

} // namespace nookly
