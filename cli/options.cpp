#include "cli/options.h"

#include <QDateTime>
#include <QSet>

QString UsageText()
{
    return QStringLiteral(R"(dtuctl [OPTIONS] COMMAND [ARGS]

Link (every device command needs exactly one of --serial / --tcp):
  -s, --serial DEVICE      serial device, e.g. /dev/ttyUSB0 or COM3
  -b, --baud RATE          default 57600; the window's rates, plus 33600 and 76800 as custom rates; any other text opens at 9600, as the window does
  -f, --format CODE        default 8N1 (the window's list)
  -t, --tcp HOST[:PORT]    TCP maintenance connection; PORT defaults to 8888
  -p, --password TEXT      sent as the first bytes on the TCP connection; default 908172
Files:
  --script FILE            default ./script.js
  -d, --defs FILE          parameter definition file for the main table (its ExParamFile loads the extended table, as in the window)
  --builtin                main table = the built-in catalogue, all 48 rows, with access level 2 (as the access code that unlocks it)
  --table main|ext         table that read/write act on; default main; the channel is selected exactly as showing that tab does
Output:
  --json                   machine-readable output on stdout (UTF-8)
  --trace                  frame trace lines ("下行：" / "上行：" + spaced hex) on stderr
  -h, --help ; --version

Commands:
  read                     read all parameters of the table.
                           text: one line per non-group row: ID<TAB>NAME<TAB>VALUE<TAB>HEX   (HEX is the HexValue, e.g. HEX:0A0B; empty for built-in rows)
                           json: {"result":"[参数读取完毕]","params":[{"id":"0030","name":"…","value":"…","hex":"HEX:…"}, …]}
  write ID=VALUE [...]     (coming with parameter writing; not available yet)
  write-all                (coming with parameter writing; not available yet)
  save OUT                 (coming with parameter saving; not available yet)
  status                   prints the state line, e.g. DTU状态=5,在线状态，已登录到数据中心
  set-status 0|2|5
  csq                      prints DTU CSQ=N
  version                  prints DTU版本号=TEXT
  imei                     prints IMEI=TEXT
  clock                    prints the device clock text
  set-clock [TIME]         TIME as "YYYY-MM-DD HH:MM:SS", default the PC's local time
  reset | defaults
  mode N                   working-mode switch (up to 40 attempts of 500 ms)
  send [--hex] [--crc] [--repeat N] [--listen MS] DATA
                           transparent send; prints the sent line, then for MS ms (default 1000) every received line as the dialogue display shows it
                           (put -- before a DATA that begins with -)

Exit status: 0 success; 1 the device refused, did not answer or answered wrongly (the result text on stderr);
2 usage error, unreadable or invalid file, invalid value (a clear message, nothing sent); 3 the link could not be opened.
)");
}

namespace {
const QSet<QString> DeviceCommands{"read", "status", "set-status", "csq", "version", "imei", "clock",
                                   "set-clock", "reset", "defaults", "mode", "send"};
const QSet<QString> ComingCommands{"write", "write-all", "save"};

CliParse fail(const QString &error) { return {std::nullopt, error}; }

bool toInt(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok;
}

// Checks a command's own arguments.
QString checkArguments(const CliOptions &o)
{
    const QString &c = o.command;
    const qsizetype n = o.args.size();
    if (c == "set-status") {
        if (n != 1 || !QStringList{"0", "2", "5"}.contains(o.args.first()))
            return QStringLiteral("set-status takes one state: 0, 2 or 5");
    } else if (c == "mode") {
        int mode = 0;
        if (n != 1 || !toInt(o.args.first(), &mode) || mode < 0 || mode > 255)
            return QStringLiteral("mode takes one working mode from 0 to 255");
    } else if (c == "set-clock") {
        if (n > 1)
            return QStringLiteral("set-clock takes at most one time, \"YYYY-MM-DD HH:MM:SS\"");
        if (n == 1 && !QDateTime::fromString(o.args.first(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid())
            return QStringLiteral("set-clock: \"%1\" is not a time of the form YYYY-MM-DD HH:MM:SS").arg(o.args.first());
    } else if (c == "send") {
        if (n != 1)
            return QStringLiteral("send takes exactly one DATA argument");
    } else if (n != 0) {
        return QStringLiteral("%1 takes no arguments").arg(c);
    }
    return QString();
}
} // namespace

CliParse ParseCommandLine(const QStringList &arguments)
{
    CliOptions o;
    QStringList positional;
    bool optionsEnded = false;  // after "--" everything is an argument (DATA may begin with '-')
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString a = arguments.at(i);
        if (optionsEnded) {
            positional.append(a);
            continue;
        }
        auto value = [&](QString *out) {
            if (i + 1 >= arguments.size())
                return false;
            *out = arguments.at(++i);
            return true;
        };
        QString v;
        if (a == "--") {
            optionsEnded = true;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--builtin") {
            o.builtin = true;
        } else if (a == "--hex") {
            o.sendHex = true;
        } else if (a == "--crc") {
            o.sendCrc = true;
        } else if (a == "-s" || a == "--serial") {
            if (!value(&o.serialDevice) || o.serialDevice.isEmpty())
                return fail(QStringLiteral("%1 needs a device").arg(a));
        } else if (a == "-b" || a == "--baud") {
            if (!value(&o.baud))
                return fail(QStringLiteral("%1 needs a rate").arg(a));
        } else if (a == "-f" || a == "--format") {
            if (!value(&o.format))
                return fail(QStringLiteral("%1 needs a format code").arg(a));
        } else if (a == "-t" || a == "--tcp") {
            if (!value(&v) || v.isEmpty())
                return fail(QStringLiteral("%1 needs HOST[:PORT]").arg(a));
            const qsizetype colon = v.lastIndexOf(QLatin1Char(':'));
            o.tcpHost = colon < 0 ? v : v.left(colon);
            if (colon >= 0) {
                int port = 0;
                if (!toInt(v.mid(colon + 1), &port) || port < 1 || port > 65535 || o.tcpHost.isEmpty())
                    return fail(QStringLiteral("--tcp: \"%1\" is not HOST[:PORT]").arg(v));
                o.tcpPort = quint16(port);
            }
        } else if (a == "-p" || a == "--password") {
            if (!value(&o.password))
                return fail(QStringLiteral("%1 needs a text").arg(a));
        } else if (a == "--script") {
            if (!value(&o.script) || o.script.isEmpty())
                return fail(QStringLiteral("--script needs a file"));
        } else if (a == "-d" || a == "--defs") {
            if (!value(&o.defs) || o.defs.isEmpty())
                return fail(QStringLiteral("%1 needs a file").arg(a));
        } else if (a == "--table") {
            if (!value(&v) || (v != "main" && v != "ext"))
                return fail(QStringLiteral("--table takes main or ext"));
            o.table = v == "ext" ? CliOptions::Table::Extended : CliOptions::Table::Main;
        } else if (a == "--repeat") {
            if (!value(&v) || !toInt(v, &o.repeat) || o.repeat < 1 || o.repeat > 10000)
                return fail(QStringLiteral("--repeat takes a count from 1 to 10000"));
        } else if (a == "--listen") {
            if (!value(&v) || !toInt(v, &o.listenMs) || o.listenMs < 0)
                return fail(QStringLiteral("--listen takes milliseconds, 0 or more"));
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return fail(QStringLiteral("unknown option %1 (put -- before an argument that begins with -)").arg(a));
        } else {
            positional.append(a);
        }
    }
    if (o.help || o.version)
        return {o, QString()};
    if (positional.isEmpty())
        return fail(QStringLiteral("no command given"));

    o.command = positional.takeFirst();
    o.args = positional;
    if (ComingCommands.contains(o.command))
        return fail(QStringLiteral("%1 is not available yet in this version").arg(o.command));
    if (!DeviceCommands.contains(o.command))
        return fail(QStringLiteral("unknown command %1").arg(o.command));
    if (const QString error = checkArguments(o); !error.isEmpty())
        return fail(error);
    if (o.hasSerial() == o.hasTcp())
        return fail(QStringLiteral("%1 needs exactly one of --serial and --tcp").arg(o.command));
    if ((o.sendHex || o.sendCrc) && o.command != "send")
        return fail(QStringLiteral("--hex and --crc belong to send"));
    return {o, QString()};
}
