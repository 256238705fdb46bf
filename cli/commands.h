#pragma once

#include <QObject>
#include <QString>

class CliSession;
struct CliOptions;

// Runs the session's command (cli/commandtable.h): loads the files, makes the checks that need
// them but no device, opens the link and runs the command, which reports through the session.
// A script error or a frame too long to send ends the run with exit 2. Returns the exit status;
// the link stays open.
int RunCommand(CliSession &session);

// The commands of the command table (cli/commandtable.h). Each returns dtuctl's exit status.
// The link is open when they run.
int RunStatus(CliSession &session);
int RunSetStatus(CliSession &session);
int RunCsq(CliSession &session);
int RunVersion(CliSession &session);
int RunImei(CliSession &session);
int RunClock(CliSession &session);
int RunSetClock(CliSession &session);
int RunReset(CliSession &session);
int RunDefaults(CliSession &session);
int RunMode(CliSession &session);
int RunSend(CliSession &session);
int RunRead(CliSession &session);
int RunWrite(CliSession &session);
int RunWriteAll(CliSession &session);
int RunSave(CliSession &session);
int RunDiff(CliSession &session);
int RunClone(CliSession &session);
// With nothing loaded or opened: runs write-all on every port of --ports with a session of its
// own; session only reports the run.
int RunBatch(CliSession &session);

// While it lives, a terminal's stderr shows which row a write run is at.
class WriteProgressOnTerminal
{
public:
    explicit WriteProgressOnTerminal(CliSession &session);

private:
    QObject scope_;
};

// Before the link opens: a save never replaces an input (the definition files, the script).
// Returns ExitOk or ExitUsage.
int CheckSaveTarget(CliSession &session);
// Before the link opens: write-all and clone have a row to write. Returns ExitOk, or ExitUsage
// with NothingToWriteText.
int CheckRowsToWrite(CliSession &session);
