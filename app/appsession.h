#pragma once

#include "consoles/controlconsole.h"
#include "consoles/transparentconsole.h"
#include "core/appstate.h"
#include "core/eventloopwaiter.h"
#include "link/connection.h"
#include "link/links.h"
#include "link/receivepoll.h"
#include "link/serialportlink.h"
#include "link/tcpmaintenancelink.h"
#include "link/tlineget.h"
#include "params/definitionfile.h"
#include "params/paramtable.h"
#include "protocol/exchange.h"
#include "script/scripthost.h"

// The window's core objects, free of widgets: program-wide state, script host, links, the
// exchange over them, the consoles and the parameter tables. One per run, owned by the main window; the
// person is reached only through the Frontend given here.
class AppSession
{
public:
    explicit AppSession(Frontend &ui) : ui(ui) {}

    Frontend &ui;
    AppState state;
    ScriptHost script;
    EventLoopWaiter waiter;
    SerialPortLink serial;
    TcpMaintenanceLink tcp;
    Links links{serial, tcp};
    Exchange ex{state, script, links, waiter, ui};
    TLineGet lines{state, ui};
    ReceivePoll poll{state, links, lines, ui};
    Connection connection{ex, serial, tcp};
    TransparentConsole transparent{ex};
    ControlConsole control{ex};
    ParamTables tables{&state};
    DefinitionStore store;

    DefinitionContext definitions() { return {state, script, tables, store}; }
};
