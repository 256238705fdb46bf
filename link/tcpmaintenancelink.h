#pragma once

#include "core/devicelink.h"
#include "core/translatabletext.h"

#include <QObject>
#include <QString>
#include <QTcpSocket>

constexpr quint16 MaintenancePort = 8888;

extern const TranslatableText TcpConnectingText;
extern const TranslatableText TcpConnectedText;
extern const TranslatableText TcpFailedText;

// What became of the TCP maintenance connection.
enum class TcpLinkState {
    Connecting,
    Connected, // up, and the password has been sent
    Failed,    // the attempt failed or was given up
    Closed,    // a connection that was up has ended, from either side
};
// The label text for a state: TcpConnectingText, TcpConnectedText or TcpFailedText.
QString TcpLabelText(TcpLinkState state);
// Why a connection failed or ended ("连接被拒绝", "对方关闭了连接", ...).
QString SocketErrorText(QAbstractSocket::SocketError error);

struct TcpSettings {
    QString host = QStringLiteral("192.168.1.56");
    quint16 port = MaintenancePort;
    QString password = QStringLiteral("908172");
};

// The device's TCP maintenance port. The password goes out unchanged (no frame, no
// terminator) as the first bytes of every connection. Socket errors never reach the person
// as errors; the label text tells what happened.
class TcpMaintenanceLink : public QObject, public DeviceLink
{
    Q_OBJECT
public:
    explicit TcpMaintenanceLink(QObject *parent = nullptr);

    // Starts connecting unless a connection is already up or under way; the outcome arrives
    // as signals.
    void connectToDevice(const TcpSettings &settings);
    // Closes the connection if there is one.
    void disconnectFromDevice();
    bool isConnected() const;
    // Why the last attempt failed or the connection ended.
    QString errorText() const { return SocketErrorText(socket_.error()); }

    // DeviceLink
    bool serialOpen() const override { return false; }
    bool tcpConnected() const override { return isConnected(); }
    void write(const QByteArray &bytes) override;
    QByteArray read() override;

Q_SIGNALS:
    void stateChanged(TcpLinkState state);
    // The connection is up and the password has been sent.
    void connected();
    void disconnected();
    // Bytes came in and wait to be read.
    void bytesArrived();

private:
    void onStateChanged(QAbstractSocket::SocketState state);
    void onConnected();
    void onError(QAbstractSocket::SocketError error);

    QTcpSocket socket_;
    QString password_;
    bool attemptPending_ = false; // connectToDevice was called and neither connected nor failed yet
};
