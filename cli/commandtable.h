#pragma once

#include <QList>
#include <QString>

class CliSession;
struct CliOptions;

// How a command reaches the device.
enum class CommandLink {
    Opened,   // through exactly one of --serial and --tcp, opened before the command runs
    OwnPorts, // through the ports of --ports (and --report), each opened by the command itself
};

// Where a command's parameter table comes from.
enum class CommandTable {
    None,
    Loaded, // --defs FILE or --builtin
    Saved,  // a saved definition file (--from-file), which may be read as the catalogue
    Wanted, // the definition file given as the command's argument, loaded as --defs loads it;
            // never the catalogue (--builtin has no values to bring a unit to)
};

// The options a command takes beyond the common ones; the others are refused with it.
enum CommandOption : unsigned {
    NoOptions = 0,
    TakesVerify = 1,    // --verify
    TakesSkip = 2,      // --skip
    TakesSendFlags = 4, // --hex, --crc
    TakesCheck = 8,     // --check
    TakesApply = 16,    // --apply
    // Writes the rows' values as loaded, so never the catalogue: --builtin holds no value before
    // a read, and a row written empty can cut a field unit off.
    WritesLoadedValues = 32,
};

// One of dtuctl's device commands: the one place that names it. Parsing, dispatch and --help
// read it.
struct CliCommand {
    const char *name;
    CommandLink link;
    CommandTable table;
    unsigned options; // CommandOption flags
    // Its own arguments (and the options only it needs): a usage error, or empty.
    QString (*checkArguments)(const CliOptions &options);
    // Once the files are loaded, before the link opens: ExitOk, or the exit status it ended with.
    int (*beforeLink)(CliSession &session);
    // What runs it: with the link open, or (OwnPorts) with nothing opened or loaded yet.
    int (*run)(CliSession &session);
    // Its lines in --help; empty for a command listed with another (defaults, with reset); null
    // for a command that only dtuctl itself runs (a batch's unit), named nowhere.
    const char *help;
};

// Every device command, in the order --help lists them. listen, which needs no device, parses
// and runs on its own (cli/listencommand.h).
const QList<CliCommand> &CliCommands();
// The command of that name, or null.
const CliCommand *FindCliCommand(const QString &name);
// The names of the commands which holds for, as "a, b and c".
QString CommandNames(bool (*which)(const CliCommand &command));
// The "Commands:" lines of --help.
QString CommandsHelpText();
