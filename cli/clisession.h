#pragma once

#include "cli/clifrontend.h"
#include "cli/options.h"
#include "cli/progresslink.h"
#include "core/appstate.h"
#include "core/eventloopwaiter.h"
#include "link/connection.h"
#include "link/links.h"
#include "link/serialportlink.h"
#include "link/tcpmaintenancelink.h"
#include "params/definitionfile.h"
#include "params/paramtable.h"
#include "protocol/exchange.h"
#include "script/scripthost.h"

// Everything one dtuctl run works with, wired as the window wires it.
class CliSession {
public:
    explicit CliSession(const CliOptions &options);

    // Reads script.js. Returns ExitUsage with a message when it cannot be read.
    int loadScript();
    // Loads --defs when given. Returns ExitUsage with a message when it cannot be loaded.
    int loadDefinitions();
    // The serial settings: the command line's, else the definition file's, else the defaults.
    SerialSettings serialSettings() const;
    // Opens the serial port or the TCP connection. Returns ExitOk or ExitLink.
    int openLink(const SerialSettings &serial);
    void closeLink();

    const CliOptions &options;
    AppState state;
    ScriptHost script;
    CliFrontend ui;
    SerialPortLink serial;
    TcpMaintenanceLink tcp;
    Links links{serial, tcp};
    ProgressLink link{links};
    EventLoopWaiter waiter;
    Exchange ex{state, script, link, waiter, ui};
    Connection connection{ex, serial, tcp};
    ParamTables tables{&state};
    DefinitionStore store;
    DefinitionLoadResult loaded;
};
