/*
 * Drives the device's TCP maintenance connection over one QTcpSocket and turns socket events into
 * the link's states and texts. connectToDevice keeps the password and starts an attempt.
 * onConnected sends the password first and reports Connected. The socket's disconnected signal
 * becomes Closed. onError turns an attempt still under way into Failed. attemptPending_ is shared
 * by connectToDevice, onConnected, onError and disconnectFromDevice, so that onError reports
 * Failed only while an attempt has neither connected nor been given up.
 */
#include "link/tcpmaintenancelink.h"

#include "core/gbk.h"

#include <QCoreApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTcp, "dtu.link.tcp")

const TranslatableText TcpConnectingText{"TcpMaintenanceLink",
                                         QT_TRANSLATE_NOOP("TcpMaintenanceLink", "TCP维护端口连接中...")};
// QT_TRANSLATE_NOOP only marks the text for extraction. The context string travels with it, so the
// text can be looked up when it is shown.
const TranslatableText TcpConnectedText{"TcpMaintenanceLink",
                                        QT_TRANSLATE_NOOP("TcpMaintenanceLink", "TCP维护端口连接成功")};
const TranslatableText TcpFailedText{"TcpMaintenanceLink",
                                     QT_TRANSLATE_NOOP("TcpMaintenanceLink", "TCP维护端口连接失败")};

QString TcpLabelText(TcpLinkState state)
{
    // Failed and Closed share TcpFailedText, so the label does not tell a dropped connection from
    // a refused attempt.
    switch (state) {
    case TcpLinkState::Connecting:
        return TcpConnectingText;
    case TcpLinkState::Connected:
        return TcpConnectedText;
    case TcpLinkState::Failed:
    case TcpLinkState::Closed:
        break;
    }
    return TcpFailedText;
}

QString SocketErrorText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QCoreApplication::translate("TcpMaintenanceLink", "连接被拒绝");
    case QAbstractSocket::RemoteHostClosedError:
        return QCoreApplication::translate("TcpMaintenanceLink", "对方关闭了连接");
    case QAbstractSocket::HostNotFoundError:
        return QCoreApplication::translate("TcpMaintenanceLink", "找不到主机");
    case QAbstractSocket::SocketTimeoutError:
        return QCoreApplication::translate("TcpMaintenanceLink", "连接超时");
    case QAbstractSocket::NetworkError:
        return QCoreApplication::translate("TcpMaintenanceLink", "网络错误");
    case QAbstractSocket::SocketAccessError:
        return QCoreApplication::translate("TcpMaintenanceLink", "没有权限");
    case QAbstractSocket::SocketResourceError:
        return QCoreApplication::translate("TcpMaintenanceLink", "系统资源不足");
    case QAbstractSocket::AddressInUseError:
        return QCoreApplication::translate("TcpMaintenanceLink", "地址已被占用");
    // UnknownSocketError gets the generic "unknown" text. Any other unlisted error shows its enum
    // value, so that distinct causes stay apart.
    case QAbstractSocket::UnknownSocketError:
        break;
    default:
        return QCoreApplication::translate("TcpMaintenanceLink", "网络错误（错误码 %1）").arg(int(error));
    }
    return QCoreApplication::translate("TcpMaintenanceLink", "未知的网络错误");
}

TcpMaintenanceLink::TcpMaintenanceLink(QObject *parent) : QObject(parent), socket_(this)
{
    connect(&socket_, &QAbstractSocket::stateChanged, this, &TcpMaintenanceLink::onStateChanged);
    connect(&socket_, &QAbstractSocket::connected, this, &TcpMaintenanceLink::onConnected);
    // Closed is emitted before disconnected, so the label is updated before anyone reacting to the
    // disconnect runs.
    connect(&socket_, &QAbstractSocket::disconnected, this, [this] {
        Q_EMIT stateChanged(TcpLinkState::Closed);
        Q_EMIT disconnected();
    });
    connect(&socket_, &QAbstractSocket::errorOccurred, this, &TcpMaintenanceLink::onError);
    connect(&socket_, &QIODevice::readyRead, this, &TcpMaintenanceLink::bytesArrived);
}

void TcpMaintenanceLink::connectToDevice(const TcpSettings &settings)
{
    // Host lookup, connecting, connected and closing all ignore the call, and the settings passed
    // in are dropped.
    if (socket_.state() != QAbstractSocket::UnconnectedState)
        return;
    // The password is kept until onConnected sends it; a later connection sends whatever the
    // latest call stored.
    password_ = settings.password;
    attemptPending_ = true;
    socket_.connectToHost(settings.host, settings.port);
}

void TcpMaintenanceLink::disconnectFromDevice()
{
    // A live connection closes gracefully, and Closed arrives through the disconnected signal. Any
    // other non-idle state, closing included, is aborted and reported as Failed here.
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.disconnectFromHost();
    else if (socket_.state() != QAbstractSocket::UnconnectedState) {
        // Lets the person give up on a host that does not answer.
        attemptPending_ = false;
        socket_.abort();
        Q_EMIT stateChanged(TcpLinkState::Failed);
    }
}

bool TcpMaintenanceLink::isConnected() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void TcpMaintenanceLink::write(const QByteArray &bytes)
{
    // Bytes given while not connected are dropped silently, not queued for later.
    if (isConnected() && !bytes.isEmpty())
        socket_.write(bytes);
}

QByteArray TcpMaintenanceLink::read()
{
    if (!isConnected())
        return {};
    return socket_.readAll();
}

void TcpMaintenanceLink::onStateChanged(QAbstractSocket::SocketState state)
{
    // Only Connecting is reported here. Connected comes from onConnected, and the end states come
    // from the disconnected signal, onError or disconnectFromDevice.
    if (state == QAbstractSocket::ConnectingState)
        Q_EMIT stateChanged(TcpLinkState::Connecting);
}

void TcpMaintenanceLink::onConnected()
{
    attemptPending_ = false;
    // This runs before connected() is emitted and before isConnected() lets write() through, so
    // the GBK-encoded password is the first thing queued on every connection.
    socket_.write(toGbk(password_));
    Q_EMIT stateChanged(TcpLinkState::Connected);
    Q_EMIT connected();
}

void TcpMaintenanceLink::onError(QAbstractSocket::SocketError error)
{
    // Every error is logged, even those that need no state change, such as an error on a
    // connection that is already up.
    qCInfo(lcTcp) << "socket error" << error << socket_.errorString();
    // A connection that never came about (refused, unreachable, time-out) gets no
    // disconnected signal; without this the label would keep saying it is still connecting.
    if (attemptPending_) {
        attemptPending_ = false;
        Q_EMIT stateChanged(TcpLinkState::Failed);
    }
}
