#pragma once

#include "core/eventloopwaiter.h"
#include "session/session.h"
#include "support/fakes.h"

// The whole session with the real serial and TCP links and the event-loop waiter, as the
// window builds it (opening the port stores the link keys); the person is a recorder. Suites
// derive their rig from it and reach the session's parts by their usual names.
struct LinkRig {
    RecordingFrontend ui;
    EventLoopWaiter waiter;
    Session session{ui, waiter, SessionOptions{.storeLinkSettings = true}};
    AppState &state = session.state;
    ScriptHost &script = session.script;
    SerialPortLink &serial = session.serial;
    TcpMaintenanceLink &tcp = session.tcp;
    Links &links = session.links;
    Exchange &ex = session.ex;
    Connection &connection = session.connection;
};

// What the person sees of the serial port: whether it is open, and the panel's text.
struct PortShown {
    bool open = false;
    QString panelText;
    bool operator==(const PortShown &) const = default;
};
inline PortShown shown(const PortState &port)
{
    return {port.open(), port.panelText()};
}
