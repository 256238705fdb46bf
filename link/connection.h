#pragma once

#include "core/translatabletext.h"
#include "link/serialportlink.h"
#include "link/serialsettings.h"
#include "link/tcpmaintenancelink.h"
#include "protocol/exchange.h"

#include <QObject>
#include <QString>

extern const TranslatableText PortClosedText;
extern const TranslatableText PortLostLogText;
extern const TranslatableText OpenPortCaption;
extern const TranslatableText ClosePortCaption;

// What became of the serial port.
enum class PortStatus {
    Closed, // never opened, or closed by the person
    Opened,
    Failed, // the opening failed; the state carries the reason
    Lost,   // the device went away while open (cable pulled, adapter removed)
};

// The serial port as the person sees it. Every text about it is made here, from the status.
struct PortState {
    PortStatus status = PortStatus::Closed;
    SerialSettings settings;  // what was opened, or tried
    QString reason;           // why an opening failed
    QString permissionHint{}; // it failed because the user may not use the device: what to do

    bool open() const { return status == PortStatus::Opened; }
    // "COM1打开成功,BaudRate=57600,参数=8N1", "COM1打开失败" or "串口未打开"
    QString panelText() const;
    QString buttonCaption() const { return open() ? ClosePortCaption : OpenPortCaption; }
    // What to do about a failure, when there is something to do: SerialPermissionHint.
    QString hint() const { return permissionHint; }
    bool operator==(const PortState &) const = default;
};

// Opening and closing the two links, and what follows on the device and in the program-wide
// state. Owned by the session.
class Connection : public QObject
{
    Q_OBJECT
public:
    // ex.link is expected to be the Links over serial and tcp.
    Connection(Exchange &ex, SerialPortLink &serial, TcpMaintenanceLink &tcp, QObject *parent = nullptr);

    // Toggles the serial port. Throws ScriptError when the script cannot give CMD_GETPARAM;
    // the port is then left as it was.
    PortState OpenPort(const SerialSettings &settings);
    // Closes the serial port when it is open (dtuctl at its end); the state follows.
    PortState ClosePort();
    PortState portState() const { return portState_; }

    // The TCP maintenance connection; outcomes arrive as tcpStateChanged.
    void connectTcp(const TcpSettings &settings);
    void disconnectTcp();

Q_SIGNALS:
    // After every OpenPort, and when the port is lost.
    void portStateChanged(const PortState &state);
    void tcpStateChanged(TcpLinkState state);
    // The TCP link is up and the program-wide state reset for it. The owner selects the main
    // table's channel once nothing runs on the link: whatever runs now owns it, and the next
    // read selects the channel when none has been chosen since the link was opened.
    void tcpReady();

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
