/*
 * Holds the single table of device commands, and the argument checks that its entries point to.
 * Each entry gives a command's name, how it reaches the device, where its parameter table comes
 * from and the extra options it takes. It also gives an argument check that returns a usage
 * message or an empty string, an optional check run after loading but before the link opens, the
 * command's runner and its help lines. Lookup, the name lists and the help text all walk the same
 * static list, so its order is the order --help shows.
 */
#include "cli/commandtable.h"

#include "cli/commands.h"
#include "cli/options.h"
#include "consoles/controlconsole.h"
#include "core/timetext.h"

#include <QDateTime>

namespace
{
// Parses in base 10 only, so "0x10" is refused. *value receives QString::toInt's result even when
// parsing fails, so callers must go by the return value.
bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// "a, b and c"; "a or b" with the word or.
QString listed(QStringList items, const QString &lastJoin = QStringLiteral(" and "))
{
    // items is taken by value, so takeLast leaves the caller's list alone. {"a","b","c"} gives "a,
    // b and c", and a single item comes back alone with no join.
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(QStringLiteral(", ")) + lastJoin + last;
}

// The states set-status takes, as typed.
QStringList settableStateTexts()
{
    // Holds the decimal text of each state from SettableStates, in that order. It is used both in
    // the set-status usage error and for the %1 in its help line.
    QStringList texts;
    for (const quint8 state : SettableStates())
        texts << QString::number(state);
    return texts;
}

QString noArguments(const CliOptions &o)
{
    // An empty QString means the arguments pass. Any argument at all gives a usage error naming
    // the command.
    return o.args.isEmpty() ? QString() : QStringLiteral("%1 takes no arguments").arg(o.command);
}

QString setStatusArguments(const CliOptions &o)
{
    int state = -1;
    // The size test comes first, so first() is only read when there is exactly one argument. The
    // last test refuses text that parses to a settable state but is not its plain decimal form:
    // "05" and "+5" both parse as 5, yet QString::number(5) is "5".
    if (o.args.size() != 1 || !toInt(o.args.first(), &state) || !IsSettableState(state) ||
        o.args.first() != QString::number(state))
        return QStringLiteral("set-status takes one state: %1")
            .arg(listed(settableStateTexts(), QStringLiteral(" or ")));
    return QString();
}

QString modeArguments(const CliOptions &o)
{
    int mode = 0;
    // The range 0 to 255 matches the quint8 that RunMode casts the argument to, so an accepted
    // value never wraps; "256" is refused here rather than sent as 0.
    if (o.args.size() != 1 || !toInt(o.args.first(), &mode) || mode < 0 || mode > 255)
        return QStringLiteral("mode takes one working mode from 0 to 255");
    return QString();
}

QString setClockArguments(const CliOptions &o)
{
    // No argument is allowed and means the PC's local time in RunSetClock. A single argument must
    // parse with ClockTextFormat, the same format RunSetClock parses it with, so a time accepted
    // here cannot become an invalid QDateTime there.
    if (o.args.size() > 1)
        return QStringLiteral("set-clock takes at most one time, \"YYYY-MM-DD HH:MM:SS\"");
    if (o.args.size() == 1 && !QDateTime::fromString(o.args.first(), ClockTextFormat).isValid())
        return QStringLiteral("set-clock: \"%1\" is not a time of the form YYYY-MM-DD HH:MM:SS")
            .arg(o.args.first());
    return QString();
}

QString sendArguments(const CliOptions &o)
{
    // Only the count is checked here. Whether DATA is valid hex under --hex or --crc is left to
    // CheckSendData, which runs after loading.
    return o.args.size() == 1 ? QString() : QStringLiteral("send takes exactly one DATA argument");
}

QString writeArguments(const CliOptions &o)
{
    // indexOf('=') < 1 refuses both an argument with no '=' (-1) and one whose ID is empty (0):
    // "=5" fails. "0030=" passes with an empty VALUE, which is left to the row's editor or codec.
    // The first argument that fails is the one named in the error.
    if (o.args.isEmpty())
        return QStringLiteral("write takes one or more ID=VALUE, e.g. 0030=12345678");
    for (const QString &arg : o.args)
        if (arg.indexOf(QLatin1Char('=')) < 1)
            return QStringLiteral("write: \"%1\" is not ID=VALUE").arg(arg);
    return QString();
}

QString applyArguments(const CliOptions &o)
{
    // An empty string given as FILE counts as missing, the same as no argument.
    if (o.args.size() != 1 || o.args.first().isEmpty())
        return QStringLiteral("apply takes one definition file, FILE");
    return QString();
}

QString saveArguments(const CliOptions &o)
{
    // The checks run in order: the OUT argument, then a --defs file to take rows from, then the
    // absence of --builtin. Only the first one that fails is reported.
    if (o.args.size() != 1 || o.args.first().isEmpty())
        return QStringLiteral("save takes one file, OUT");
    if (o.defs.isEmpty())
        return QStringLiteral("save needs the definition file whose values it saves: give --defs "
                              "(--builtin has no file to save)");
    // The catalogue replaces the file's rows, which would then be saved without their values.
    if (o.builtin)
        return QStringLiteral("save keeps the definition file's rows; --builtin replaces them");
    return QString();
}
} // namespace

const QList<CliCommand> &CliCommands()
{
    // Built once, on the first call, as a function-local static, so the pointers that
    // FindCliCommand returns stay valid for the rest of the program. The set-status help holds a
    // %1 that CommandsHelpText fills in. defaults has an empty help so that it is listed with
    // reset. batch-unit has a null help, so CommandNames and CommandsHelpText skip it, though
    // FindCliCommand still finds it.
    static const QList<CliCommand> commands{
        {"read", CommandLink::Opened, CommandTable::Loaded, NoOptions, noArguments, nullptr, RunRead,
         R"help(  read                     read all parameters of the table.
                           text: one line per non-group row: ID<TAB>NAME<TAB>VALUE<TAB>HEX   (HEX is the HexValue, e.g. HEX:0A0B; empty for built-in rows)
                           json: {"ok":true,"exit":0,"result":"[参数读取完毕]","code":"ok","params":[{"id":"0030","name":"…","value":"…","hex":"HEX:…"}, …]}
                           a row the reply did not carry is not read: VALUE "(not read)" and HEX empty; json: no "value", "read":false; exit 1 (incomplete)
)help"},
        {"write", CommandLink::Opened, CommandTable::Loaded, TakesVerify, writeArguments, nullptr, RunWrite,
         R"help(  write ID=VALUE [...]     give each row the text VALUE as the editor would (file rows through their codec: list rows by item name, edit-box rows through SetStr()/SetFloat()/ONSET; built-in rows through the typed codec), mark them pending, then run the write run; one result text per row;
                           every text is checked before anything is sent: one the row's editor or codec refuses exits 2 (invalid-value), nothing written
)help"},
        {"write-all", CommandLink::Opened, CommandTable::Loaded, TakesVerify | WritesLoadedValues,
         noArguments, CheckRowsToWrite, RunWriteAll,
         R"help(  write-all                the batch write of the main table ("批量写参数"), values as loaded
                           write-all, clone and batch over a table with no row to write exit 2 (nothing-to-write) before the link opens;
                           a definition file row whose CMDID is not four hex digits or is a device command's word (E0xx, GetCmd's), or
                           whose PVALUE is not hex, is never read or written (named on stderr by line and column); write-all, clone,
                           apply and batch refuse such a file, and one that gives a CMDID twice, with exit 2 (invalid-value) before the link opens;
                           when the link is lost, the row being written and every row after it say [参数设置失败，数据通道已断开！] (link-lost, exit 1)
                           write and write-all take --verify: read the written rows back and compare the device's bytes with those sent;
                           a row that differs is printed as ID<TAB>NAME<TAB>设备值=…<TAB>写入值=… and the exit status is 1
)help"},
        {"diff", CommandLink::Opened, CommandTable::Loaded, NoOptions, noArguments, nullptr, RunDiff,
         R"help(  diff                     read the table from the device and print each row whose value differs from the file's:
                           ID<TAB>NAME<TAB>设备值=HEX:… (text)<TAB>文件值=HEX:… (text); json: {…,"equal":…,"compared":N,"not_compared":[{"id","name","reason"}…],"differences":[{"id","name","device","file"}…]}
                           diff, apply and batch --apply name every row they leave out (protected at this access level, skipped) and count only the rows compared
                           exit 0 when equal, 1 when they differ
)help"},
        {"clone", CommandLink::Opened, CommandTable::Saved, TakesVerify | TakesSkip | WritesLoadedValues,
         noArguments, CheckRowsToWrite, RunClone,
         R"help(  clone --from-file SAVED [--skip ID[,ID…]]
                           write every row of a saved definition file but the skipped ids (the unit's own number, its IMEI-bound fields), then verify
)help"},
        {"apply", CommandLink::Opened, CommandTable::Wanted, TakesSkip | TakesCheck, applyArguments,
         CheckDefinitionRows, RunApply,
         R"help(  apply FILE [--skip ID,…] [--check]
                           bring the unit to the values of the definition file FILE (a saved one; its extended file is loaded too,
                           --table ext acts on that): read the table, compare it with FILE as diff does, write only the rows that differ
                           (byte for byte as FILE gives them) and read them back; a unit already equal is only read;
                           exit 0 when the unit ends equal to FILE, 1 when a row could not be written or read back as written;
                           --check writes nothing and lists the rows it would write (exit 0 when the unit could be read);
                           text: the rows written (or, with --check, the rows that differ); json: {…,"check":bool,"changed":["0041",…],
                           "compared":N,"not_compared":[…],"differences":[{"id","name","device","file"}…],"rows":[…]}
)help"},
        {"batch", CommandLink::OwnPorts, CommandTable::Loaded,
         TakesVerify | TakesSkip | TakesApply | WritesLoadedValues, noArguments, nullptr, RunBatch,
         R"help(  batch --ports P1,P2,… | --targets FILE, --defs FILE [--skip ID,…] [--verify] [--apply] [--jobs N] [--unit-timeout S] --report OUT.csv
                           provision several units: write-all (then verify when asked), or with --apply the apply of the --defs file
                           (only the rows that differ, read back); one CSV row per unit, in the order given:
                           port,imei,version,result,written,differed,seconds; a field that begins with = + - @ is quoted with a ' before it;
                           --ports: serial devices; --targets FILE: TCP units, one per line HOST[:PORT] [PASSWORD] (# starts a comment;
                           without a password, that of --password, --password-file or DTUCTL_PASSWORD, else 908172);
                           --jobs N (1-128, default 1): up to N units at the same time,
                           each in a dtuctl process of its own, so a unit that hangs, crashes or is unplugged never stops or slows the others;
                           a unit that leaves a row unanswered is not written further; a unit still running after S seconds (--unit-timeout,
                           default 300) is ended and reported as timed out, so the batch ends within about ceil(units/N) x S;
                           each unit's CSV line goes to stderr as it finishes, the report is written once at the end;
                           Ctrl+C starts no further unit, lets the running ones finish the row they write, and still writes the report
                           (a second Ctrl+C ends them at once); exit 0 only when all passed;
                           the report's folder is checked before the first unit; a report that cannot be written after the units exits 4,
                           the old report kept; json: {…,"report":"OUT.csv","units":[{"port","imei","version","result","code","passed",
                           "written","differed","seconds"[,"changed"]}…]}
)help"},
        {"save", CommandLink::Opened, CommandTable::None, NoOptions, saveArguments, CheckSaveTarget, RunSave,
         R"help(  save OUT                 read the main table, then save the definition file with the current values to OUT
)help"},
        {"status", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunStatus,
         R"help(  status                   prints the state line, e.g. DTU状态=5,在线状态，已登录到数据中心; json: "status":{"code":5,"text":"…"}
)help"},
        {"set-status", CommandLink::Opened, CommandTable::None, NoOptions, setStatusArguments, nullptr,
         RunSetStatus,
         R"help(  set-status %1
)help"},
        {"csq", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunCsq,
         R"help(  csq                      prints DTU CSQ=N; json: "csq":N
)help"},
        {"version", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunVersion,
         R"help(  version                  prints DTU版本号=TEXT; json: "version":"TEXT"
)help"},
        {"imei", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunImei,
         R"help(  imei                     prints IMEI=TEXT; json: "imei":"TEXT"
)help"},
        {"clock", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunClock,
         R"help(  clock                    prints the device clock text; json: "clock":"TEXT"
)help"},
        {"set-clock", CommandLink::Opened, CommandTable::None, NoOptions, setClockArguments, nullptr,
         RunSetClock,
         R"help(  set-clock [TIME]         TIME as "YYYY-MM-DD HH:MM:SS", default the PC's local time
)help"},
        {"reset", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunReset,
         R"help(  reset | defaults
)help"},
        {"defaults", CommandLink::Opened, CommandTable::None, NoOptions, noArguments, nullptr, RunDefaults,
         ""},
        {"mode", CommandLink::Opened, CommandTable::None, NoOptions, modeArguments, nullptr, RunMode,
         R"help(  mode N                   working-mode switch (up to 40 attempts of 500 ms); serial link only (with --tcp exit 2)
)help"},
        {"send", CommandLink::Opened, CommandTable::None, TakesSendFlags, sendArguments, CheckSendData,
         RunSend,
         R"help(  send [--hex] [--crc] [--repeat N] [--listen MS] DATA
                           transparent send; prints the sent line, then for MS ms (default 1000) every received line as the dialogue display shows it;
                           with --hex (or --crc) DATA is hex digits, blanks and line breaks, e.g. "01 03 00 00 00 01"; any other character
                           (a comma, a 0x) exits 2 (invalid-value) before the link opens, nothing sent
                           (put -- before a DATA that begins with -); json: {…,"sent":"…","received":["…"],"tx":N,"rx":N}
)help"},
        // One unit of a batch, in a process of its own (cli/batchrun.h); not for people.
        {BatchUnitCommand, CommandLink::Opened, CommandTable::Loaded,
         TakesVerify | TakesSkip | TakesApply | WritesLoadedValues, noArguments, CheckRowsToWrite,
         RunBatchUnit, nullptr},
    };
    return commands;
}

const CliCommand *FindCliCommand(const QString &name)
{
    // A linear, case-sensitive match on the exact name, so "Read" finds nothing. The result points
    // into the static list.
    for (const CliCommand &command : CliCommands())
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

QString CommandNames(bool (*which)(const CliCommand &command))
{
    // Only entries with a non-null help are considered, so batch-unit never appears. defaults,
    // whose help is empty but not null, can appear. With which selecting read and write, the
    // result is "read and write".
    QStringList names;
    for (const CliCommand &command : CliCommands())
        if (command.help && which(command))
            names << QLatin1String(command.name);
    return listed(names);
}

QString CommandsHelpText()
{
    // Joins every non-null help in table order, then fills the %1 in set-status's line with the
    // settable states joined by '|'. arg() replaces every occurrence of the lowest-numbered
    // marker, so any other %1 in a help text would receive the same list.
    QString text;
    for (const CliCommand &command : CliCommands())
        if (command.help)
            text += QString::fromUtf8(command.help);
    return text.arg(settableStateTexts().join(QLatin1Char('|')));
}
