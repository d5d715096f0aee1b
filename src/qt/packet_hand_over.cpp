#include "qt/packet_hand_over.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace lp {

namespace {

constexpr int kWaitMs = 3000;

// One name per program directory, the same however it is written.
QString SocketName(const std::string& programDirectory) {
    const QString canonical = QDir(QString::fromStdString(programDirectory)).canonicalPath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    return "larkpost-" + QString::fromLatin1(hash.left(24));
}

}  // namespace

PacketHandOver::PacketHandOver(QObject* parent) : QObject(parent) {}

PacketHandOver::~PacketHandOver() = default;

bool PacketHandOver::Listen(const std::string& programDirectory) {
    const QString name = SocketName(programDirectory);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The instance lock says no instance runs here: a socket left by one
    // that was killed is stale.
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return false;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto take = [this, socket] {
                if (!socket->canReadLine()) return;
                const QString path = QString::fromUtf8(socket->readLine()).chopped(1);
                socket->disconnectFromServer();
                if (!path.isEmpty()) emit Received(path);
            };
            connect(socket, &QLocalSocket::readyRead, this, take);
            take();  // what came before the connection was taken up
        }
    });
    return true;
}

bool PacketHandOver::Send(const std::string& programDirectory, const std::string& path) {
    QLocalSocket socket;
    socket.connectToServer(SocketName(programDirectory));
    if (!socket.waitForConnected(kWaitMs)) return false;
    socket.write(QByteArray::fromStdString(path) + '\n');
    if (!socket.waitForBytesWritten(kWaitMs)) return false;
    socket.disconnectFromServer();
    return true;
}

}  // namespace lp
