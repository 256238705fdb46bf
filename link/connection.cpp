/*
 * Opens and closes the serial port, starts and stops the TCP link, resets the shared channel state
 * in the Exchange for each, and reports the port through portStateChanged. Every change to the
 * port's state goes through setPortState, which stores the state and then emits it. A lost port
 * keeps its last settings, so the panel can still name them.
 */
#include "link/connection.h"

#include "protocol/devicecommands.h"

#include <QCoreApplication>

//: The status bar's panel while no serial port is open.
const TranslatableText PortClosedText{"Connection", QT_TRANSLATE_NOOP("Connection", "串口未打开")};
const TranslatableText PortLostLogText{"Connection", QT_TRANSLATE_NOOP("Connection", "串口已断开")};
//: Button caption.
const TranslatableText OpenPortCaption{"Connection", QT_TRANSLATE_NOOP("Connection", "打开串口")};
//: Button caption.
const TranslatableText ClosePortCaption{"Connection", QT_TRANSLATE_NOOP("Connection", "关闭串口")};

QString PortState::panelText() const
{
    switch (status) {
    case PortStatus::Opened:
        //: %1 the port's name, %2 the baud rate, %3 the data format such as 8N1.
        return QCoreApplication::translate("Connection", "%1打开成功,BaudRate=%2,参数=%3")
            .arg(settings.deviceName, settings.baudText, settings.formatText);
    case PortStatus::Failed:
        return QCoreApplication::translate("Connection", "%1打开失败").arg(settings.deviceName);
    case PortStatus::Closed:
    case PortStatus::Lost:
        break;
    }
    // Closed and Lost show the same closed text; the only difference for Lost is the log line that
    // onPortLost adds.
    return PortClosedText;
}

Connection::Connection(Exchange &ex, SerialPortLink &serial, TcpMaintenanceLink &tcp, QObject *parent)
    : QObject(parent), ex_(ex), serial_(serial), tcp_(tcp)
{
    connect(&serial_, &SerialPortLink::lost, this, &Connection::onPortLost);
    connect(&tcp_, &TcpMaintenanceLink::stateChanged, this, &Connection::tcpStateChanged);
    // Queued: selecting the channel may wait for a reply, which must not happen inside the
    // socket's own signal.
    connect(&tcp_, &TcpMaintenanceLink::connected, this, &Connection::onTcpConnected, Qt::QueuedConnection);
}

void Connection::resetChannel()
{
    ex_.state.AccessLevel = AccessLevel::Trace;
    // With the extended tab visible, no channel is active (-1); otherwise the main channel is.
    ex_.state.ActiveChannel = ex_.state.ExtendedTabVisible ? -1 : ex_.state.MainChannel;
}

PortState Connection::OpenPort(const SerialSettings &settings)
{
    // Read before anything else, so that if the script throws, nothing about the port has changed
    // yet.
    ex_.state.Family7000 = ex_.script.GetCmd(QStringLiteral("CMD_GETPARAM")) == QLatin1String("7000");
    resetChannel();

    // An open port is closed and the closed state returned without opening it again, which makes
    // this a toggle; no channel is selected on this path.
    if (serial_.isOpen()) {
        serial_.close();
        setPortState({});
        return portState_;
    }

    if (serial_.open(settings))
        setPortState({PortStatus::Opened, settings, QString()});
    else
        setPortState({PortStatus::Failed, settings, serial_.errorText(), serial_.permissionHint()});
    if (!portState_.hint().isEmpty())
        ex_.ui.addLog(portState_.hint());

    // Copied before SelectChannel runs, so the caller gets the state this opening produced.
    const PortState state = portState_;
    SelectChannel(ex_, ex_.state.MainChannel);
    return state;
}

PortState Connection::ClosePort()
{
    if (serial_.isOpen()) {
        serial_.close();
        setPortState({});
    }
    return portState_;
}

void Connection::setPortState(const PortState &state)
{
    portState_ = state;
    Q_EMIT portStateChanged(portState_);
}

void Connection::onPortLost()
{
    // Keeps the settings of the port that was lost; the reason stays empty.
    setPortState({PortStatus::Lost, portState_.settings, QString()});
    ex_.ui.addLog(PortLostLogText);
}

void Connection::connectTcp(const TcpSettings &settings)
{
    tcp_.connectToDevice(settings);
}

void Connection::disconnectTcp()
{
    tcp_.disconnectFromDevice();
}

void Connection::onTcpConnected()
{
    // Because delivery is queued, the link may have dropped before this runs; in that case nothing
    // is reset or signalled.
    if (!tcp_.isConnected())
        return;
    resetChannel();
    Q_EMIT tcpReady();
}
