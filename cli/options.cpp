#include "cli/options.h"
#include "cli/serialoptions.h"
#include "consoles/controlconsole.h"
#include "core/timetext.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QSet>

namespace
{
// The states set-status takes, as typed.
QStringList SettableStateTexts()
{
    QStringList texts;
    for (const quint8 state : SettableStates())
        texts << QString::number(state);
    return texts;
}
} // namespace

QString UsageText()
{
    return QStringLiteral(R"(dtuctl [OPTIONS] COMMAND [ARGS]

Link (every device command needs exactly one of --serial / --tcp):
  -s, --serial DEVICE      serial device, e.g. /dev/ttyUSB0 or COM3
  -b, --baud RATE          default 57600, else the definition file's Baudrate; one of the window's rates (300 … 921600), or 33600 or 76800 as custom rates;
                           any other rate is a usage error (a Baudrate in the definition file that is no rate opens at 9600, as the window does, with a warning)
  -f, --format CODE        default 8N1, else the definition file's ComOption; one of the window's list: 8N1 8E1 8O1 7N1 7E1 7O1 8N2 8E2 8O2 7N2 7E2 7O2
  -t, --tcp HOST[:PORT]    TCP maintenance connection; PORT defaults to 8888
  -p, --password TEXT      sent as the first bytes on the TCP connection; default 908172
Files:
  --script FILE            default ./script.js, else ~/dtuconf/script.js, else the installed examples' script.js
                           (a line on stderr, and "script" in the JSON, names a script found in the last two places)
  -d, --defs FILE          parameter definition file for the main table (its ExParamFile loads the extended table, as in the window)
  --builtin                main table = the built-in catalogue, all 48 rows, with access level 2 (as the access code that unlocks it)
  --table main|ext         table that read/write act on; default main; the channel is selected exactly as showing that tab does
Output:
  --json                   machine-readable output on stdout (UTF-8): every run, failures and usage errors included, prints exactly
                           one object {"ok":bool,"exit":N,"result":"text or error","code":"ok|no-reply|refused|checksum|bad-header|
                           wrong-word|differs|link-lost|invalid-value|nothing-to-write|usage|file|script|link|output-failed|…", …}
                           followed by the command's own fields (schema: docs/dtuctl.schema.json)
  --trace                  frame trace lines ("下行：" / "上行：" + spaced hex) on stderr
  --fast                   a reply ends as soon as it forms one whole frame (length and checksum hold), not after the 410 ms quiet gap
  -h, --help ; --version

Commands:
  read                     read all parameters of the table.
                           text: one line per non-group row: ID<TAB>NAME<TAB>VALUE<TAB>HEX   (HEX is the HexValue, e.g. HEX:0A0B; empty for built-in rows)
                           json: {"ok":true,"exit":0,"result":"[参数读取完毕]","code":"ok","params":[{"id":"0030","name":"…","value":"…","hex":"HEX:…"}, …]}
  write ID=VALUE [...]     give each row the text VALUE as the editor would (file rows through their codec: list rows by item name, edit-box rows through SetStr()/SetFloat()/ONSET; built-in rows through the typed codec), mark them pending, then run the write run; one result text per row;
                           every text is checked before anything is sent: one the row's editor or codec refuses exits 2 (invalid-value), nothing written
  write-all                the batch write of the main table ("批量写参数"), values as loaded
                           write-all, clone and batch over a table with no row to write exit 2 (nothing-to-write) before the link opens;
                           when the link is lost, the row being written and every row after it say [参数设置失败，数据通道已断开！] (link-lost, exit 1)
                           write and write-all take --verify: read the written rows back and compare the device's bytes with those sent;
                           a row that differs is printed as ID<TAB>NAME<TAB>设备值=…<TAB>写入值=… and the exit status is 1
  diff                     read the table from the device and print each row whose value differs from the file's:
                           ID<TAB>NAME<TAB>设备值=HEX:… (text)<TAB>文件值=HEX:… (text); json: {…,"equal":…,"compared":N,"differences":[{"id","name","device","file"}…]}
                           exit 0 when equal, 1 when they differ
  clone --from-file SAVED [--skip ID[,ID…]]
                           write every row of a saved definition file but the skipped ids (the unit's own number, its IMEI-bound fields), then verify
  batch --ports P1,P2,… (--defs FILE | --builtin) [--skip ID,…] [--verify] --report OUT.csv
                           provision several serial ports one after another (write-all, then verify when asked); one CSV row per unit:
                           port,imei,version,result,written,differed,seconds; a failing unit never stops the others; exit 0 only when all passed;
                           the report's folder is checked before the first unit; a report that cannot be written after the units exits 4,
                           the old report kept; json: {…,"report":"OUT.csv","units":[{"port","imei","version","result","passed","written","differed","seconds"}…]}
  save OUT                 read the main table, then save the definition file with the current values to OUT
  status                   prints the state line, e.g. DTU状态=5,在线状态，已登录到数据中心; json: "status":{"code":5,"text":"…"}
  set-status %1
  csq                      prints DTU CSQ=N; json: "csq":N
  version                  prints DTU版本号=TEXT; json: "version":"TEXT"
  imei                     prints IMEI=TEXT; json: "imei":"TEXT"
  clock                    prints the device clock text; json: "clock":"TEXT"
  set-clock [TIME]         TIME as "YYYY-MM-DD HH:MM:SS", default the PC's local time
  reset | defaults
  mode N                   working-mode switch (up to 40 attempts of 500 ms)
  send [--hex] [--crc] [--repeat N] [--listen MS] DATA
                           transparent send; prints the sent line, then for MS ms (default 1000) every received line as the dialogue display shows it
                           (put -- before a DATA that begins with -); json: {…,"sent":"…","received":["…"],"tx":N,"rx":N}

Exit status: 0 success; 1 the device refused, did not answer or answered wrongly (the result text on stderr);
2 usage error, unreadable or invalid file, invalid value (a clear message, nothing sent); 3 the link could not be opened;
4 the work on the device was done but its output (a batch report, a saved file after a successful read) could not be written.
save OUT and --report never replace the --defs file, its extended file or the script, also under another name; a file name
whose bytes are not UTF-8 is refused (exit 2).
)")
        .arg(SettableStateTexts().join(QLatin1Char('|')));
}

namespace
{
const QSet<QString> DeviceCommands{"read",     "write",   "write-all", "save",  "status",    "set-status",
                                   "csq",      "version", "imei",      "clock", "set-clock", "reset",
                                   "defaults", "mode",    "send",      "diff",  "clone",     "batch"};

// The commands that act on a parameter table.
const QSet<QString> TableCommands{"read", "write", "write-all", "diff", "clone", "batch"};

CliParse fail(const QString &error)
{
    return {std::nullopt, error};
}

bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// "0, 2 or 5"
QString settableStatesText()
{
    QStringList states = SettableStateTexts();
    const QString last = states.takeLast();
    return states.isEmpty() ? last : states.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Checks a command's own arguments.
QString checkArguments(const CliOptions &o)
{
    const QString &c = o.command;
    const qsizetype n = o.args.size();
    if (c == "set-status") {
        int state = -1;
        if (n != 1 || !toInt(o.args.first(), &state) || !IsSettableState(state) ||
            o.args.first() != QString::number(state))
            return QStringLiteral("set-status takes one state: %1").arg(settableStatesText());
    } else if (c == "mode") {
        int mode = 0;
        if (n != 1 || !toInt(o.args.first(), &mode) || mode < 0 || mode > 255)
            return QStringLiteral("mode takes one working mode from 0 to 255");
    } else if (c == "set-clock") {
        if (n > 1)
            return QStringLiteral("set-clock takes at most one time, \"YYYY-MM-DD HH:MM:SS\"");
        if (n == 1 && !QDateTime::fromString(o.args.first(), ClockTextFormat).isValid())
            return QStringLiteral("set-clock: \"%1\" is not a time of the form YYYY-MM-DD HH:MM:SS")
                .arg(o.args.first());
    } else if (c == "send") {
        if (n != 1)
            return QStringLiteral("send takes exactly one DATA argument");
    } else if (c == "write") {
        if (n == 0)
            return QStringLiteral("write takes one or more ID=VALUE, e.g. 0030=12345678");
        for (const QString &arg : o.args)
            if (arg.indexOf(QLatin1Char('=')) < 1)
                return QStringLiteral("write: \"%1\" is not ID=VALUE").arg(arg);
    } else if (c == "write-all") {
        if (n != 0)
            return QStringLiteral("write-all takes no arguments");
    } else if (c == "save") {
        if (n != 1 || o.args.first().isEmpty())
            return QStringLiteral("save takes one file, OUT");
        if (o.defs.isEmpty())
            return QStringLiteral("save needs the definition file whose values it saves: give --defs "
                                  "(--builtin has no file to save)");
        // The catalogue replaces the file's rows, which would then be saved without their values.
        if (o.builtin)
            return QStringLiteral("save keeps the definition file's rows; --builtin replaces them");
    } else if (n != 0) {
        return QStringLiteral("%1 takes no arguments").arg(c);
    }
    // Without a table there is nothing to read, write or compare: a read would "succeed" empty.
    if (TableCommands.contains(c) && o.defs.isEmpty() && !o.builtin)
        return QStringLiteral("%1 needs a parameter table: give --defs FILE or --builtin").arg(c);
    if (c == "clone" && o.defs.isEmpty())
        return QStringLiteral("clone needs the saved file to copy (--from-file SAVED)");
    if (c == "batch") {
        if (o.ports.isEmpty())
            return QStringLiteral("batch needs the serial ports to provision (--ports P1,P2,…)");
        if (o.report.isEmpty())
            return QStringLiteral("batch needs the file to report to (--report OUT.csv)");
    } else if (!o.ports.isEmpty() || !o.report.isEmpty()) {
        return QStringLiteral("--ports and --report belong to batch");
    }
    if (o.verify && c != "write" && c != "write-all" && c != "batch" && c != "clone")
        return QStringLiteral("--verify belongs to write, write-all, clone and batch");
    if (!o.skip.isEmpty() && c != "clone" && c != "batch")
        return QStringLiteral("--skip belongs to clone and batch");
    return QString();
}
} // namespace

CliParse ParseCommandLine(const QStringList &arguments)
{
    // Options may stand before or after the command; "--" ends them (DATA may begin with '-').
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    using Names = QStringList;
    const QCommandLineOption help(Names{"h", "help"}), version("version"), json("json"), trace("trace"),
        builtin("builtin"), hex("hex"), crc("crc"), verify("verify"), fast("fast");
    const auto valued = [](const Names &names) {
        return QCommandLineOption(names, QString(), QStringLiteral("value"));
    };
    const QCommandLineOption serial = valued({"s", "serial"}), baud = valued({"b", "baud"}),
                             format = valued({"f", "format"}), tcp = valued({"t", "tcp"}),
                             password = valued({"p", "password"}), script = valued({"script"}),
                             defs = valued({"d", "defs"}), table = valued({"table"}),
                             repeat = valued({"repeat"}), listen = valued({"listen"}),
                             fromFile = valued({"from-file"}), skip = valued({"skip"}),
                             ports = valued({"ports"}), report = valued({"report"});
    parser.addOptions({help,  version, json,   trace,    builtin, hex,      crc,    verify,
                       fast,  serial,  baud,   format,   tcp,     password, script, defs,
                       table, repeat,  listen, fromFile, skip,    ports,    report});
    if (!parser.parse(QStringList{QStringLiteral("dtuctl")} + arguments)) {
        QString error = parser.errorText();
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
    o.baud = parser.value(baud);
    o.format = parser.value(format);
    if (parser.isSet(baud) && o.baud.isEmpty())
        return fail(QStringLiteral("--baud needs a rate"));
    if (parser.isSet(format) && o.format.isEmpty())
        return fail(QStringLiteral("--format needs a format"));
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
        const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
        o.tcpHost = colon < 0 ? v : v.left(colon);
        if (v.isEmpty())
            return fail(QStringLiteral("--tcp needs HOST[:PORT]"));
        if (colon >= 0) {
            int port = 0;
            if (!toInt(v.mid(colon + 1), &port) || port < 1 || port > 65535 || o.tcpHost.isEmpty())
                return fail(QStringLiteral("--tcp: \"%1\" is not HOST[:PORT]").arg(v));
            o.tcpPort = quint16(port);
        }
    }
    if (parser.isSet(password))
        o.password = parser.value(password);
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
        if (!o.defs.isEmpty() && o.defs != file)
            return fail(QStringLiteral("--from-file and --defs name different files"));
        o.defs = file;
    }
    o.verify = parser.isSet(verify);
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
        if (id.size() != 4 || !isHex)
            return fail(QStringLiteral("--skip: \"%1\" is not a parameter id of four hex digits").arg(id));
    }
    o.ports = list(parser.values(ports));
    if (parser.isSet(ports) && o.ports.isEmpty())
        return fail(QStringLiteral("--ports needs one or more serial devices"));
    o.report = parser.value(report);
    if (parser.isSet(report) && o.report.isEmpty())
        return fail(QStringLiteral("--report needs a file"));
    if (parser.isSet(table)) {
        const QString v = parser.value(table);
        if (v != "main" && v != "ext")
            return fail(QStringLiteral("--table takes main or ext"));
        o.table = v == "ext" ? CliOptions::Table::Extended : CliOptions::Table::Main;
    }
    if (parser.isSet(repeat) && (!toInt(parser.value(repeat), &o.repeat) || o.repeat < 1 || o.repeat > 10000))
        return fail(QStringLiteral("--repeat takes a count from 1 to 10000"));
    if (parser.isSet(listen) && (!toInt(parser.value(listen), &o.listenMs) || o.listenMs < 0))
        return fail(QStringLiteral("--listen takes milliseconds, 0 or more"));
    QStringList positional = parser.positionalArguments();
    if (o.help || o.version)
        return {o, QString()};
    if (positional.isEmpty())
        return fail(QStringLiteral("no command given"));

    o.command = positional.takeFirst();
    o.args = positional;
    if (!DeviceCommands.contains(o.command))
        return fail(QStringLiteral("unknown command %1").arg(o.command));
    if (const QString error = checkArguments(o); !error.isEmpty())
        return fail(error);
    if (o.command == "batch") {
        if (o.hasSerial() || o.hasTcp())
            return fail(QStringLiteral("batch opens the ports of --ports; --serial and --tcp do not apply"));
    } else if (o.hasSerial() == o.hasTcp())
        return fail(QStringLiteral("%1 needs exactly one of --serial and --tcp").arg(o.command));
    if ((o.sendHex || o.sendCrc) && o.command != "send")
        return fail(QStringLiteral("--hex and --crc belong to send"));
    return {o, QString()};
}
