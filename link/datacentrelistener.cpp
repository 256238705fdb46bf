/*
 * Runs a QTcpServer as a test receiver. Each accepted socket's arrivals and its departure become
 * signals that name the peer as HOST:PORT, and DataCentreLine formats each chunk as a hex-and-text
 * line. Accepted sockets are children of the server, which is how close() finds them and aborts
 * them.
 */
#include "link/datacentrelistener.h"

#include "core/hostporttext.h"
#include "core/systemerror.h"
#include "protocol/hex.h"

#include <QTcpSocket>
#include <cerrno>

DataCentreListener::DataCentreListener(QObject *parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &DataCentreListener::onNewConnection);
}

bool DataCentreListener::listen(const QHostAddress &address, quint16 port)
{
    // Closing first lets listen be called again with another address or port, which drops the
    // clients of the previous one.
    close();
    return server_.listen(address, port);
}

void DataCentreListener::close()
{
    server_.close();
    // Connections already accepted end with the listener.
    const auto sockets = server_.findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

QString DataCentreListener::errorText() const
{
    // Qt words these errors itself ("The bound address is already in use"); they stand for
    // the system's codes.
    switch (server_.serverError()) {
    case QAbstractSocket::AddressInUseError:
        return SystemErrorText(EADDRINUSE);
    case QAbstractSocket::SocketAccessError:
        return SystemErrorText(EACCES);
    case QAbstractSocket::SocketAddressNotAvailableError:
        return SystemErrorText(EADDRNOTAVAIL);
    default:
        return SystemErrorReason(server_.errorString());
    }
}

QString DataCentreListener::address() const
{
    return HostPortText(server_.serverAddress().toString(), server_.serverPort());
}

void DataCentreListener::onNewConnection()
{
    // Takes every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        const QString peer = HostPortText(socket->peerAddress().toString(), socket->peerPort());
        connect(socket, &QTcpSocket::readyRead, this,
                [this, socket, peer] { Q_EMIT received(peer, socket->readAll()); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, peer] {
            Q_EMIT disconnected(peer);
            // deleteLater rather than delete, because the socket is still in the middle of
            // emitting disconnected.
            socket->deleteLater();
        });
        Q_EMIT connected(peer);
    }
}

QString DataCentreLine(const QString &peer, const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes)
        text += (b >= 0x20 && b < 0x7f) ? QLatin1Char(b) : QLatin1Char('.');
    return HexTrace(peer + QStringLiteral(": "), bytes) + QLatin1Char('|') + text + QLatin1Char('|');
}
