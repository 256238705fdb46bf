#pragma once

#include "core/eventloopwaiter.h"
#include "support/fakes.h"
#include "support/sessiontestaccess.h"

// The whole session with the real serial and TCP links and the event-loop waiter, as the
// window builds it (opening the port stores the link keys); the person is a recorder. Suites
// derive their rig from it and reach the session's parts by their usual names.
struct LinkRig {
    RecordingFrontend ui;
    EventLoopWaiter waiter;
    Session session{ui, waiter, SessionOptions{.storeLinkSettings = true}};
    AppState &state = SessionTestAccess::state(session);
    ScriptHost &script = SessionTestAccess::script(session);
    SerialPortLink &serial = SessionTestAccess::serial(session);
    TcpMaintenanceLink &tcp = SessionTestAccess::tcp(session);
    Links &links = SessionTestAccess::links(session);
    Exchange &ex = SessionTestAccess::ex(session);
    Connection &connection = SessionTestAccess::connection(session);
    DefinitionStore &store = SessionTestAccess::store(session);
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
