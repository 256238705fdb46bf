#include "link/connection.h"

#include "protocol/devicecommands.h"

QString PortOpenedText(const SerialSettings &settings)
{
    return settings.deviceName + QStringLiteral("打开成功,BaudRate=") + settings.baudText +
           QStringLiteral(",参数=") + settings.formatText;
}

QString PortFailedText(const SerialSettings &settings)
{
    return settings.deviceName + QStringLiteral("打开失败");
}

Connection::Connection(Exchange &ex, SerialPortLink &serial, TcpMaintenanceLink &tcp, QObject *parent)
    : QObject(parent), ex_(ex), serial_(serial), tcp_(tcp)
{
    connect(&serial_, &SerialPortLink::lost, this, &Connection::onPortLost);
    connect(&tcp_, &TcpMaintenanceLink::labelChanged, this, &Connection::tcpLabelChanged);
    // Queued: selecting the channel may wait for a reply, which must not happen inside the
    // socket's own signal.
    connect(&tcp_, &TcpMaintenanceLink::connected, this, &Connection::onTcpConnected, Qt::QueuedConnection);
}

void Connection::resetChannel()
{
    ex_.state.AccessLevel = 1;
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

    if (serial_.open(settings)) {
        setPortState({true, PortOpenedText(settings)});
        if (onPortOpened) {
            try {
                onPortOpened(settings);
            } catch (...) {
                // Storing the settings is a convenience; the port is open either way.
            }
        }
    } else {
        setPortState({false, PortFailedText(settings)});
    }

    const PortState state = portState_;
    SelectChannel(ex_, ex_.state.MainChannel);
    return state;
}

void Connection::setPortState(const PortState &state)
{
    portState_ = state;
    Q_EMIT portStateChanged(portState_);
}

void Connection::onPortLost()
{
    setPortState({});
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
    // A reply wait in progress owns the link; the channel is then chosen by the next read,
    // which selects it whenever none has been chosen since the link was opened.
    if (ex_.state.ReplyWaitActive || ex_.state.AppClosing)
        return;
    const auto select = [this] { SelectChannel(ex_, ex_.state.MainChannel); };
    try {
        if (runExchange)
            runExchange(select);
        else
            select();
    } catch (const ActionError &error) {
        ex_.ui.showScriptError(error.text());
    }
}
