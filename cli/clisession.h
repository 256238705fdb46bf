#pragma once

#include "cli/clifrontend.h"
#include "cli/options.h"
#include "cli/runresult.h"
#include "core/eventloopwaiter.h"
#include "link/tcpunitlock.h"
#include "session/session.h"

// Where a command shows the text of a run that succeeded when the output is not JSON (whose
// object holds it): stdout when the text is the answer, stderr when stdout holds the data.
enum class SuccessText { Stdout, Stderr, Unshown };

// One dtuctl run: the options, the person behind the terminal and the session it drives.
class CliSession
{
public:
    explicit CliSession(const CliOptions &given);

    // Reads the script (--script, else the first found of the default places). Returns
    // ExitUsage with a message when none can be read.
    int loadScript();
    // Loads --defs when given. Returns ExitUsage with a message when it cannot be loaded, or
    // when an entry that cannot be built stops its entries (or its extended file's) early.
    int loadDefinitions();
    // The serial settings: the command line's, else the definition file's, else the defaults.
    // A definition file's rate or format that is none of the choices is warned about on stderr.
    SerialSettings serialSettings();
    // Opens the serial port or the TCP connection. Returns ExitOk or ExitLink.
    int openLink(const SerialSettings &serial);
    void closeLink();
    // Makes the chosen table current: with --builtin the catalogue replaces the main table
    // (as the access code that unlocks it does), then the table's channel is selected, as
    // showing its tab does.
    void showTable();

    // Ends the run: a failure's text on stderr, JSON or not (a script that logs stderr sees
    // every failure), a success's as shown says; then records the outcome. Returns the exit
    // status.
    int end(const RunOutcome &outcome, SuccessText shown = SuccessText::Unshown);

    const CliOptions &options;
    RunResult result;
    CliFrontend ui;
    EventLoopWaiter waiter;
    Session core{ui, waiter};
    DefinitionLoadResult loaded;
    QString scriptPath;  // the script loaded
    TcpUnitLock tcpLock; // held while the run may write the TCP unit
};
