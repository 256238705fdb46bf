#pragma once

#include <QString>

class CliSession;

// Each returns dtuctl's exit status. The link is open when they run.
int RunDeviceCommand(CliSession &session);  // status, set-status, csq, version, imei, clock, set-clock, reset, defaults, mode
int RunSend(CliSession &session);
int RunRead(CliSession &session);

// Prints the outcome of a command: the text on stdout when it succeeded, on stderr otherwise;
// with --json one object {"ok":…,"result":…} on stdout.
int Finish(CliSession &session, bool ok, const QString &text);
