#pragma once

#include "core/eventloopwaiter.h"
#include "link/connection.h"
#include "link/links.h"
#include "support/fakes.h"

// The real serial and TCP links under Links and the connection, with the event-loop waiter,
// wired as the window wires them; the person is a recorder. Suites derive their rig from it.
struct LinkRig {
    AppState state;
    ScriptHost script;
    SerialPortLink serial;
    TcpMaintenanceLink tcp;
    Links links{serial, tcp};
    EventLoopWaiter waiter;
    RecordingFrontend ui;
    Exchange ex{state, script, links, waiter, ui};
    Connection connection{ex, serial, tcp};
};
