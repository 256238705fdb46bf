#include "link/connection.h"

#include "protocol/devicecommands.h"

QString PortState::panelText() const
{
    switch (status) {
    case PortStatus::Opened:
        return settings.deviceName + QStringLiteral("打开成功,BaudRate=") + settings.baudText +
               QStringLiteral(",参数=") + settings.formatText;
    case PortStatus::Failed:
        return settings.deviceName + QStringLiteral("打开失败");
    case PortStatus::Closed:
    case PortStatus::Lost:
        break;
    }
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
    ex_.state.ActiveChannel = ex_.state.ExtendedTabVisible ? -1 : ex_.state.MainChannel;
}

PortState Connection::OpenPort(const SerialSettings &settings)
{
    ex_.state.Family7000 = ex_.script.GetCmd(QStringLiteral("CMD_GETPARAM")) == QLatin1String("7000");
    resetChannel();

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
    if (!tcp_.isConnected())
        return;
    resetChannel();
    Q_EMIT tcpReady();
}
