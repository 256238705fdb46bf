/*
 * Turns dtuctl's arguments into a CliOptions and refuses, before any file or device is touched,
 * every combination the command table rules out. ParseCommandLine reads each option, checking its
 * value as it goes and returning at the first error through fail. It then finds the command with
 * FindCliCommand and runs checkArguments, the link checks, checkTcpReach, checkCatalogueWrite and
 * the send-flag check in that order, so the first check that fails decides the single message.
 * UsageText holds the help text, with the per-command part taken from CommandsHelpText.
 */
#include "cli/options.h"

#include "cli/commandtable.h"
#include "cli/serialoptions.h"
#include "core/hostporttext.h"

#include <QCommandLineParser>

// Two raw literals around CommandsHelpText(), so the command list comes from the command table.
// The exit-status paragraph gives the same numbers 0 to 4 as ExitCode.
QString UsageText()
{
    return QStringLiteral(R"(dtuctl [OPTIONS] COMMAND [ARGS]

Link (every device command needs exactly one of --serial / --tcp):
  -s, --serial DEVICE      serial device, e.g. /dev/ttyUSB0 or COM3
  -b, --baud RATE          default 57600, else the definition file's Baudrate; one of the window's rates (300 … 921600), or 33600 or 76800 as custom rates;
                           any other rate is a usage error (a Baudrate in the definition file that is no rate opens at 9600, as the window does, with a warning)
  -f, --format CODE        default 8N1, else the definition file's ComOption; one of the window's list: 8N1 8E1 8O1 7N1 7E1 7O1 8N2 8E2 8O2 7N2 7E2 7O2
  -t, --tcp HOST[:PORT]    TCP maintenance connection; PORT defaults to 8888; IPv6 as [::1]:8888 or bare ::1
  -p, --password TEXT      sent as the first bytes on the TCP connection (every user of the machine can read a command line:
                           prefer the next two)
  --password-file FILE     the password is FILE's first line; without --password and --password-file, a non-empty
                           DTUCTL_PASSWORD in the environment; else 908172 (a batch's targets line with a password of its own goes first)
Files:
  --script FILE            default ./script.js, else ~/dtuconf/script.js, else the installed examples' script.js
                           (a line on stderr, and "script" in the JSON, names a script found in the last two places)
  -d, --defs FILE          parameter definition file for the main table (its ExParamFile loads the extended table, as in the window)
  --builtin                main table = the built-in catalogue, all 48 rows, with access level 2 (as the access code that unlocks it);
                           its rows hold no value until read or given, so write-all, clone and batch refuse it (exit 2)
  --table main|ext         table that read/write act on; default main; the channel is selected exactly as showing that tab does;
                           ext needs the serial link (the channel switch reaches the unit only over its serial port): with --tcp or --targets exit 2
Output:
  --json                   machine-readable output on stdout (UTF-8): every run, failures and usage errors included, prints exactly
                           one object {"ok":bool,"exit":N,"result":"text or error","code":"ok|no-reply|refused|checksum|bad-header|
                           wrong-word|differs|incomplete|link-lost|invalid-value|nothing-to-write|usage|file|script|link|in-use|
                           output-failed|…", …}
                           followed by the command's own fields (schema: docs/dtuctl.schema.json)
  --trace                  frame trace lines ("下行：" / "上行：" + spaced hex) on stderr
  --fast                   a reply ends as soon as it forms one whole frame (length and checksum hold), not after the 410 ms quiet gap
  --lang zh|en             the language of the result texts (the JSON "code" is the same in both): English when the
                           system's LANGUAGE, LC_ALL, LC_MESSAGES or LANG name English first, else Chinese (C, POSIX and
                           C.UTF-8 included); dtuctl's own messages are English in both; the result texts this help
                           quotes are the Chinese ones ("[参数读取完毕]" reads "[Parameters read]" in English, "下行：" "Down: ")
  -h, --help ; --version

Commands:
)") + CommandsHelpText() +
           QStringLiteral(R"(
Exit status: 0 success; 1 the device refused, did not answer or answered wrongly (the result text on stderr);
2 usage error, unreadable or invalid file, invalid value (a clear message, nothing sent); 3 the link could not be opened
(code in-use: another run held the same TCP unit for 5 s; runs on one unit take turns, whatever name it is given by);
4 the work on the device was done but its output (a batch report, a saved file after a successful read) could not be written.
save OUT and --report never replace the --defs file, its extended file or the script, also under another name; a file name
whose bytes are not UTF-8 is refused (exit 2).
)");
}

namespace
{
// An empty options with its error, which main turns into exit 2 with the usage hint.
CliParse fail(const QString &error)
{
    return {std::nullopt, error};
}

// Base 10 only, so "0x10" fails, as does a value past int's range. On failure *value is
// overwritten with 0, and every caller then returns fail.
bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// Checks a command's own arguments, then what it needs and takes of the options.
QString checkArguments(const CliCommand &command, const CliOptions &o)
{
    // The command's own argument check runs first, so its message wins over the generic ones
    // below.
    if (const QString error = command.checkArguments(o); !error.isEmpty())
        return error;
    const QString &c = o.command;
    // Without a table there is nothing to read, write or compare: a read would "succeed" empty.
    if (command.table != CommandTable::None && o.defs.isEmpty() && !o.builtin)
        return QStringLiteral("%1 needs a parameter table: give --defs FILE or --builtin").arg(c);
    if (command.table == CommandTable::Saved && o.defs.isEmpty())
        return QStringLiteral("%1 needs the saved file to copy (--from-file SAVED)").arg(c);
    if (command.link == CommandLink::OwnPorts) {
        // True both when neither list is given and when both are, so exactly one of --ports and
        // --targets passes.
        if (o.ports.isEmpty() == o.targets.isEmpty())
            return QStringLiteral("%1 needs the units to provision: serial ports (--ports P1,P2,…) or TCP "
                                  "units (--targets FILE), one of the two")
                .arg(c);
        if (o.report.isEmpty())
            return QStringLiteral("%1 needs the file to report to (--report OUT.csv)").arg(c);
        if (o.applyFile && o.builtin)
            return QStringLiteral("--apply brings each unit to the --defs file's values; --builtin has none");
        // write-all writes the main table; apply acts on the table chosen.
        if (o.table == CliOptions::Table::Extended && !o.applyFile)
            return QStringLiteral("%1 writes the main table; --table ext needs --apply").arg(c);
    } else if (!o.ports.isEmpty() || !o.report.isEmpty() || !o.targets.isEmpty() || o.jobs != 1 ||
               o.unitTimeoutSecs != DefaultUnitTimeoutSecs) {
        // Any batch option on another command is refused. jobs and the unit timeout are compared
        // with their defaults, so an explicit --jobs 1 or --unit-timeout 300 goes unnoticed.
        return QStringLiteral("--ports, --targets, --report, --jobs and --unit-timeout belong to %1")
            .arg(CommandNames([](const CliCommand &other) { return other.link == CommandLink::OwnPorts; }));
    }
    // Each flag is checked against the command's option bits, and the message lists every command
    // whose bits accept it, built by CommandNames from the table.
    if (o.applyFile && !(command.options & TakesApply))
        return QStringLiteral("--apply belongs to %1").arg(CommandNames([](const CliCommand &other) {
            return (other.options & TakesApply) != 0;
        }));
    if (o.verify && !(command.options & TakesVerify))
        return QStringLiteral("--verify belongs to %1").arg(CommandNames([](const CliCommand &other) {
            return (other.options & TakesVerify) != 0;
        }));
    if (!o.skip.isEmpty() && !(command.options & TakesSkip))
        return QStringLiteral("--skip belongs to %1").arg(CommandNames([](const CliCommand &other) {
            return (other.options & TakesSkip) != 0;
        }));
    if (o.check && !(command.options & TakesCheck))
        return QStringLiteral("--check belongs to %1").arg(CommandNames([](const CliCommand &other) {
            return (other.options & TakesCheck) != 0;
        }));
    // For a Wanted command the FILE argument has already become defs in ParseCommandLine, and
    // --builtin has no values to bring the unit to.
    if (command.table == CommandTable::Wanted && o.builtin)
        return QStringLiteral("%1 brings the unit to FILE's values; --builtin has none").arg(c);
    return QString();
}

// The catalogue holds no value before a read: written as loaded, its rows would go out empty,
// which can cut a field unit off. Checked after the other usage errors, which name themselves.
QString checkCatalogueWrite(const CliCommand &command, const CliOptions &o)
{
    if ((command.options & WritesLoadedValues) && o.builtin)
        return QStringLiteral("%1 writes the table's values as loaded; the --builtin catalogue holds none "
                              "before a read (write --builtin ID=VALUE gives a row its value)")
            .arg(o.command);
    return QString();
}

// What the TCP maintenance connection cannot do: the unit changes channel and working mode only
// over its serial port, so over TCP the command would act on whatever channel the unit is on.
QString checkTcpReach(const CliCommand &command, const CliOptions &o)
{
    // For a batch command the TCP units are the --targets file, since ParseCommandLine refuses
    // --tcp there; any other command is on TCP only with --tcp.
    const bool tcp = command.link == CommandLink::OwnPorts ? !o.targets.isEmpty() : o.hasTcp();
    if (!tcp)
        return QString();
    const QString units =
        command.link == CommandLink::OwnPorts ? QStringLiteral("--targets") : QStringLiteral("--tcp");
    if (o.table == CliOptions::Table::Extended)
        return QStringLiteral("--table ext needs the serial link: the channel switch reaches the unit only "
                              "over its serial port, so over %1 the command would act on the unit's "
                              "current channel")
            .arg(units);
    // mode is matched by its name rather than by an option bit, whatever table is chosen.
    if (o.command == QLatin1String("mode"))
        return QStringLiteral("mode needs the serial link (--serial): the working-mode switch reaches the "
                              "unit only over its serial port");
    return QString();
}
} // namespace

QString LanguageOptionError()
{
    return QStringLiteral("--lang takes zh or en");
}

// Both an absent --lang and an unknown name give nothing. main then falls back to the system
// language, and the full parse refuses the bad name with LanguageOptionError.
std::optional<Language> LanguageOption(const QStringList &arguments)
{
    const std::optional<QString> name = LanguageArgument(arguments);
    return name ? LanguageNamed(*name) : std::nullopt;
}

CliParse ParseCommandLine(const QStringList &arguments)
{
    // Options may stand before or after the command; "--" ends them (DATA may begin with '-').
    QCommandLineParser parser;
    // A single dash with several letters is read as several short options, not as one long option
    // named by the word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    using Names = QStringList;
    const QCommandLineOption help(Names{"h", "help"}), version("version"), json("json"), trace("trace"),
        builtin("builtin"), hex("hex"), crc("crc"), verify("verify"), fast("fast"), check("check"),
        applyFile("apply");
    // Every valued option has an empty description and the value name "value": the help the user
    // sees is UsageText, not the parser's.
    const auto valued = [](const Names &names) {
        return QCommandLineOption(names, QString(), QStringLiteral("value"));
    };
    const QCommandLineOption serial = valued({"s", "serial"}), baud = valued({"b", "baud"}),
                             format = valued({"f", "format"}), tcp = valued({"t", "tcp"}),
                             password = valued({"p", "password"}), script = valued({"script"}),
                             defs = valued({"d", "defs"}), table = valued({"table"}),
                             repeat = valued({"repeat"}), listen = valued({"listen"}),
                             fromFile = valued({"from-file"}), skip = valued({"skip"}),
                             ports = valued({"ports"}), report = valued({"report"}),
                             targets = valued({"targets"}), jobs = valued({"jobs"}),
                             unitTimeout = valued({"unit-timeout"}), lang = valued({"lang"});
    parser.addOptions({help,    version, json,        trace,     builtin,  hex,  crc,      verify,
                       check,   fast,    serial,      baud,      format,   tcp,  password, script,
                       defs,    table,   repeat,      listen,    fromFile, skip, ports,    report,
                       targets, jobs,    unitTimeout, applyFile, lang});
    const QCommandLineOption passwordFile = valued({"password-file"});
    parser.addOption(passwordFile);
    // QCommandLineParser takes the first element as the program name, hence the prepended
    // "dtuctl".
    if (!parser.parse(QStringList{QStringLiteral("dtuctl")} + arguments)) {
        QString error = parser.errorText();
        // An argument such as data beginning with '-' is taken for an option, so the
        // unknown-option message gets the hint about "--".
        if (error.startsWith(QLatin1String("Unknown option")))
            error += QStringLiteral(" (put -- before an argument that begins with -)");
        return fail(error);
    }

    CliOptions o;
    o.help = parser.isSet(help);
    o.version = parser.isSet(version);
    o.json = parser.isSet(json);
    o.trace = parser.isSet(trace);
    o.fast = parser.isSet(fast);
    o.builtin = parser.isSet(builtin);
    o.sendHex = parser.isSet(hex);
    o.sendCrc = parser.isSet(crc);
    // Parsed again here, although main already used LanguageOption, so that a bad name becomes
    // this run's usage error.
    if (parser.isSet(lang)) {
        o.language = LanguageNamed(parser.value(lang));
        if (!o.language)
            return fail(LanguageOptionError());
    }
    o.baud = parser.value(baud);
    o.format = parser.value(format);
    // An explicitly empty --baud or --format is refused, because an empty field means "take it
    // from the definition file".
    if (parser.isSet(baud) && o.baud.isEmpty())
        return fail(QStringLiteral("--baud needs a rate"));
    if (parser.isSet(format) && o.format.isEmpty())
        return fail(QStringLiteral("--format needs a format"));
    // Both checks run, empty values included; the first non-empty message wins, the baud's before
    // the format's.
    for (const QString &error : {CheckBaudOption(o.baud), CheckFormatOption(o.format)})
        if (!error.isEmpty())
            return fail(error);
    if (parser.isSet(serial)) {
        o.serialDevice = parser.value(serial);
        if (o.serialDevice.isEmpty())
            return fail(QStringLiteral("--serial needs a device"));
    }
    if (parser.isSet(tcp)) {
        const QString v = parser.value(tcp);
        if (v.isEmpty())
            return fail(QStringLiteral("--tcp needs HOST[:PORT]"));
        const std::optional<HostPort> address = ReadHostPort(v, o.tcpPort);
        if (!address)
            return fail(
                QStringLiteral(
                    "--tcp: \"%1\" is not HOST[:PORT] (an IPv6 address with a port in brackets: [::1]:8888)")
                    .arg(v));
        o.tcpHost = address->host;
        o.tcpPort = address->port;
    }
    if (parser.isSet(password)) {
        o.password = parser.value(password);
        // Set even for an empty --password, so a given empty password can be told apart from none
        // at all.
        o.passwordGiven = true;
    }
    if (parser.isSet(passwordFile)) {
        o.passwordFile = parser.value(passwordFile);
        if (o.passwordFile.isEmpty())
            return fail(QStringLiteral("--password-file needs a file"));
    }
    if (parser.isSet(script)) {
        o.script = parser.value(script);
        if (o.script.isEmpty())
            return fail(QStringLiteral("--script needs a file"));
    }
    if (parser.isSet(defs)) {
        o.defs = parser.value(defs);
        if (o.defs.isEmpty())
            return fail(QStringLiteral("--defs needs a file"));
    }
    if (parser.isSet(fromFile)) {
        const QString file = parser.value(fromFile);
        if (file.isEmpty())
            return fail(QStringLiteral("--from-file needs a file"));
        // Giving the same file to --from-file and --defs is accepted; only two different files are
        // refused.
        if (!o.defs.isEmpty() && o.defs != file)
            return fail(QStringLiteral("--from-file and --defs name different files"));
        o.defs = file;
    }
    o.verify = parser.isSet(verify);
    o.check = parser.isSet(check);
    // Each occurrence of the option is split on commas, dropping empty items, and each item is
    // trimmed. Example: "--skip 0A01, 0B02 --skip 0C03" gives three ids.
    const auto list = [](const QStringList &values) {
        QStringList items;
        for (const QString &value : values)
            for (const QString &item : value.split(QLatin1Char(','), Qt::SkipEmptyParts))
                items << item.trimmed();
        return items;
    };
    o.skip = list(parser.values(skip));
    for (const QString &id : o.skip) {
        bool isHex = false;
        id.toUInt(&isHex, 16);
        // An id must be exactly four characters and parse as hex: "A0B1" passes, while "A0B" and
        // "G001" are refused.
        if (id.size() != 4 || !isHex)
            return fail(QStringLiteral("--skip: \"%1\" is not a parameter id of four hex digits").arg(id));
    }
    o.ports = list(parser.values(ports));
    // "--ports ," splits to nothing and is refused like an empty value.
    if (parser.isSet(ports) && o.ports.isEmpty())
        return fail(QStringLiteral("--ports needs one or more serial devices"));
    o.report = parser.value(report);
    if (parser.isSet(report) && o.report.isEmpty())
        return fail(QStringLiteral("--report needs a file"));
    o.targets = parser.value(targets);
    if (parser.isSet(targets) && o.targets.isEmpty())
        return fail(QStringLiteral("--targets needs a file"));
    // --jobs is bounded from 1 to MaxJobs, and --unit-timeout from 1 second to 86400 seconds, one
    // day.
    if (parser.isSet(jobs) && (!toInt(parser.value(jobs), &o.jobs) || o.jobs < 1 || o.jobs > MaxJobs))
        return fail(QStringLiteral("--jobs takes a count from 1 to %1").arg(MaxJobs));
    if (parser.isSet(unitTimeout) && (!toInt(parser.value(unitTimeout), &o.unitTimeoutSecs) ||
                                      o.unitTimeoutSecs < 1 || o.unitTimeoutSecs > 86400))
        return fail(QStringLiteral("--unit-timeout takes seconds from 1 to 86400"));
    o.applyFile = parser.isSet(applyFile);
    if (parser.isSet(table)) {
        const QString v = parser.value(table);
        // The comparison is case-sensitive, so "Main" or "EXT" is refused.
        if (v != "main" && v != "ext")
            return fail(QStringLiteral("--table takes main or ext"));
        o.table = v == "ext" ? CliOptions::Table::Extended : CliOptions::Table::Main;
    }
    if (parser.isSet(repeat) && (!toInt(parser.value(repeat), &o.repeat) || o.repeat < 1 || o.repeat > 10000))
        return fail(QStringLiteral("--repeat takes a count from 1 to 10000"));
    // --listen 0 is allowed; only a negative or non-numeric value is refused.
    if (parser.isSet(listen) && (!toInt(parser.value(listen), &o.listenMs) || o.listenMs < 0))
        return fail(QStringLiteral("--listen takes milliseconds, 0 or more"));
    QStringList positional = parser.positionalArguments();
    // --help and --version return before a command is required, but only after every option above
    // has passed its own check.
    if (o.help || o.version)
        return {o, QString()};
    if (positional.isEmpty())
        return fail(QStringLiteral("no command given"));

    // The first positional argument is the command and the rest are its arguments; options may
    // have stood on either side of it.
    o.command = positional.takeFirst();
    o.args = positional;
    const CliCommand *command = FindCliCommand(o.command);
    if (!command)
        return fail(QStringLiteral("unknown command %1").arg(o.command));
    // Done before checkArguments so its table check sees FILE as defs and does not ask for --defs.
    if (command->table == CommandTable::Wanted && !o.args.isEmpty()) {
        if (!o.defs.isEmpty() && o.defs != o.args.first())
            return fail(
                QStringLiteral("%1 loads FILE as its definition file; --defs names another").arg(o.command));
        o.defs = o.args.first();
    }
    if (const QString error = checkArguments(*command, o); !error.isEmpty())
        return fail(error);
    // Batch commands open their own units, so --serial and --tcp are refused. Any other command
    // needs exactly one of them: the equality holds when neither or both are given.
    if (command->link == CommandLink::OwnPorts) {
        if (o.hasSerial() || o.hasTcp())
            return fail(
                QStringLiteral("%1 opens the units of --ports or --targets; --serial and --tcp do not apply")
                    .arg(o.command));
    } else if (o.hasSerial() == o.hasTcp())
        return fail(QStringLiteral("%1 needs exactly one of --serial and --tcp").arg(o.command));
    // Runs after the link checks, so exactly one link is known to be in use by now.
    if (const QString error = checkTcpReach(*command, o); !error.isEmpty())
        return fail(error);
    if (const QString error = checkCatalogueWrite(*command, o); !error.isEmpty())
        return fail(error);
    // --hex and --crc are checked last, against the TakesSendFlags bit.
    if ((o.sendHex || o.sendCrc) && !(command->options & TakesSendFlags))
        return fail(
            QStringLiteral("--hex and --crc belong to %1").arg(CommandNames([](const CliCommand &other) {
                return (other.options & TakesSendFlags) != 0;
            })));
    return {o, QString()};
}
