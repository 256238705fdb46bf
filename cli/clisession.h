#pragma once

#include "cli/clifrontend.h"
#include "cli/options.h"
#include "core/eventloopwaiter.h"
#include "session/session.h"

// One dtuctl run: the options, the person behind the terminal and the session it drives.
class CliSession
{
public:
    explicit CliSession(const CliOptions &given);

    // Reads script.js. Returns ExitUsage with a message when it cannot be read.
    int loadScript();
    // Loads --defs when given. Returns ExitUsage with a message when it cannot be loaded.
    int loadDefinitions();
    // The serial settings: the command line's, else the definition file's, else the defaults.
    SerialSettings serialSettings() const;
    // Opens the serial port or the TCP connection. Returns ExitOk or ExitLink.
    int openLink(const SerialSettings &serial);
    void closeLink();
    // Makes the chosen table current: with --builtin the catalogue replaces the main table
    // (as the access code that unlocks it does), then the table's channel is selected, as
    // showing its tab does.
    void showTable();

    const CliOptions &options;
    CliFrontend ui;
    EventLoopWaiter waiter;
    Session core{ui, waiter};
    DefinitionLoadResult loaded;
};
