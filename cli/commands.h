#pragma once

#include <QObject>
#include <QString>

class CliSession;
struct CliOptions;

// Each returns dtuctl's exit status. The link is open when they run.
int RunDeviceCommand(
    CliSession &session); // status, set-status, csq, version, imei, clock, set-clock, reset, defaults, mode
int RunSend(CliSession &session);
int RunRead(CliSession &session);
int RunWrite(CliSession &session);
int RunWriteAll(CliSession &session);
int RunSave(CliSession &session);
int RunDiff(CliSession &session);
int RunClone(CliSession &session);
// Before the link opens: runs write-all on every port of --ports with a session of its own.
int RunBatch(const CliOptions &options);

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
