#pragma once

// dtuctl's exit status.
enum ExitCode {
    ExitOk = 0,
    ExitDevice = 1, // the device refused, did not answer or answered wrongly
    ExitUsage = 2,  // usage error, unreadable or invalid file, invalid value; nothing sent
    ExitLink = 3,   // the link could not be opened
    ExitOutput =
        4, // the work on the device was done, but its output (a report, a saved file) was not written
};
