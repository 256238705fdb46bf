#pragma once

#include "link/serialportlink.h"
#include "link/serialsettings.h"
#include "link/tcpmaintenancelink.h"
#include "protocol/exchange.h"

#include <QObject>
#include <QString>
#include <functional>

inline const QString PortClosedText = QStringLiteral("串口未打开");
inline const QString PortLostLogText = QStringLiteral("串口已断开");
inline const QString OpenPortCaption = QStringLiteral("打开串口");
inline const QString ClosePortCaption = QStringLiteral("关闭串口");

// "COM1打开成功,BaudRate=57600,参数=8N1"
QString PortOpenedText(const SerialSettings &settings);
// "COM1打开失败"
QString PortFailedText(const SerialSettings &settings);

// What the window shows about the serial port: the port-state panel and the button caption.
struct PortState {
    bool open = false;
    QString panelText = PortClosedText;
    QString buttonCaption() const { return open ? ClosePortCaption : OpenPortCaption; }
    bool operator==(const PortState &) const = default;
};

// Opening and closing the two links, and what follows on the device and in the program-wide
// state. The window and dtuctl share it.
class Connection : public QObject
{
    Q_OBJECT
public:
    // ex.link is expected to be the Links over serial and tcp.
    Connection(Exchange &ex, SerialPortLink &serial, TcpMaintenanceLink &tcp, QObject *parent = nullptr);

    // Toggles the serial port. Throws ScriptError when the script cannot give CMD_GETPARAM;
    // the port is then left as it was.
    PortState OpenPort(const SerialSettings &settings);
    PortState portState() const { return portState_; }

    // Called with the settings after every successful opening (the window stores them in the
    // loaded definition file). Whatever it throws is ignored.
    std::function<void(const SerialSettings &)> onPortOpened;

    // Runs the channel selection that follows a TCP connection. The window passes it through
    // its one-action-at-a-time guard; when that refuses (another action is running) the
    // channel stays unchosen and the next read selects it. By default it runs at once.
    std::function<void(const std::function<void()> &)> runExchange;

    // The TCP maintenance connection; outcomes arrive as tcpLabelChanged.
    void connectTcp(const TcpSettings &settings);
    void disconnectTcp();

Q_SIGNALS:
    // After every OpenPort, and when the port is lost.
    void portStateChanged(const PortState &state);
    // "TCP维护端口连接中...", "TCP维护端口连接成功", "TCP维护端口连接失败"
    void tcpLabelChanged(const QString &text);

private:
    void resetChannel();
    void setPortState(const PortState &state);
    void onPortLost();
    void onTcpConnected();

    Exchange &ex_;
    SerialPortLink &serial_;
    TcpMaintenanceLink &tcp_;
    PortState portState_;
};
