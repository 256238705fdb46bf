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
int RunApply(CliSession &session);
// With nothing loaded or opened: provisions every unit of --ports or --targets, each in a dtuctl
// process of its own (BatchUnitCommand); session only reports the run.
int RunBatch(CliSession &session);
// One unit of a batch: its IMEI and version, then write-all (or apply with --apply), rows one
// write run each; it stops after the row it writes on SIGTERM. Its JSON holds "unit".
int RunBatchUnit(CliSession &session);
inline constexpr const char *BatchUnitCommand = "batch-unit";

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
// Before the link opens: write-all and clone have a row to write, and every row of their
// file can be written (CheckDefinitionRows). Returns ExitOk, or ExitUsage with the reason.
int CheckRowsToWrite(CliSession &session);
// Before the link opens: the definition files give no row the load refused and no CMDID
// twice (DefinitionLoadResult::rowProblems). Returns ExitOk, or ExitUsage (invalid-value)
// naming the first of them; all of them were listed on stderr as the file was loaded.
int CheckDefinitionRows(CliSession &session);
// Before the link opens: the DATA of send --hex (or --crc) is hex input. Returns ExitOk, or
// ExitUsage (invalid-value).
int CheckSendData(CliSession &session);
