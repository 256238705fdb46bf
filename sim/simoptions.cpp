/*
 * Parses dtusim's command line into SimOptions and supplies the control-line help. ParseSimOptions
 * registers every option, then checks each value in turn. --help, parse errors, stray positional
 * arguments and any bad value all return nothing, with a message to print, and the caller tells
 * help apart from errors. Fault options end up as a list of fault texts that is tried once on a
 * throwaway Faults, so a bad fault stops startup with ApplyFault's message.
 */
#include "sim/simoptions.h"

#include "core/hostporttext.h"
#include "sim/faults.h"

#include <QCommandLineParser>
#include <QRegularExpression>

// Appended after the parser's own help text when --help is given.
QString SimControlHelpText()
{
    return QStringLiteral(
        "Faults (for --fault, and on stdin as the control line fault NAME; they add up):\n"
        "  silent                no reply to any frame\n"
        "  refuse                every command is refused (00F1)\n"
        "  badsum                replies carry a wrong checksum\n"
        "  stray                 a line of text goes out before each reply\n"
        "  split                 replies go out in three pieces 300 ms apart\n"
        "  echo                  every frame comes back as it was sent, as on a loopback\n"
        "                        plug\n"
        "  wrong-word            status and signal reads are answered with another reply\n"
        "                        word\n"
        "  refuse-param ID       writes of parameter ID (hex, e.g. 0041) are refused\n"
        "                        (repeatable)\n"
        "  drop-param ID         writes of parameter ID are acknowledged but not stored\n"
        "                        (repeatable)\n"
        "  alter-param ID        writes of parameter ID are acknowledged and stored with\n"
        "                        the last byte changed (repeatable)\n"
        "  turnaround MS         every reply goes out MS milliseconds after its request\n"
        "  noise PERCENT         line noise: every reply goes out up to 200 ms later;\n"
        "                        PERCENT of the replies each go out in 2 to 5 pieces with\n"
        "                        gaps of up to 500 ms, and are corrupted (one byte\n"
        "                        flipped, or cut short and the rest never sent)\n"
        "  ack-after N           the work-mode switch is answered from the Nth attempt on\n"
        "  none                  clear all faults\n"
        "\n"
        "Control lines on stdin (each is answered with ok: LINE or error: REASON):\n"
        "  fault NAME            add one of the faults above\n"
        "  status N              what the status read returns\n"
        "  csq N                 what the signal read returns\n"
        "  unit K LINE           one of the lines above for unit K (from 0) of --units only;\n"
        "                        without it a line is for every unit\n"
        "  quit                  end (as do Ctrl-C, SIGTERM and SIGHUP)\n"
        "\n"
        "What the device does is logged on stderr.\n");
}

std::optional<SimOptions> ParseSimOptions(const QStringList &arguments, QString *message)
{
    // A default-constructed SimOptions supplies the default values the parser shows for --password
    // and --script.
    const SimOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A simulated DTU: answers the configuration protocol of dtuconf and dtuctl on a\n"
                       "pseudo-terminal, which they open like a serial port, and on a TCP maintenance\n"
                       "port, so that everything can be tried without a device. Without --pty and\n"
                       "--tcp it runs both, the port on 127.0.0.1:8888. Bytes outside a frame come\n"
                       "back as transparent data (or go to the data centre, see --centre)."));
    // Help is an ordinary option handled below, so its text comes back through message like any
    // other outcome.
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption pty("pty",
                                 "Serve on a new pseudo-terminal; its path is the first line on stdout, "
                                 "\"pty: PATH\".");
    const QCommandLineOption link("link",
                                  "Make PATH a symlink to the pseudo-terminal (removed again when dtusim "
                                  "ends).",
                                  "PATH");
    const QCommandLineOption tcp("tcp",
                                 "Listen on HOST:PORT (port 0: any free port); stdout then says \"tcp: "
                                 "HOST:PORT\".",
                                 "HOST:PORT");
    const QCommandLineOption password(
        "password", "What a TCP connection must send first (default 908172); anything else closes it.",
        "TEXT", defaults.password);
    const QCommandLineOption script("script",
                                    "The script.js whose GetCmd words and PrevCmd() prefix the device "
                                    "uses (default ./script.js; without it built-in words and no prefix).",
                                    "FILE", defaults.scriptPath);
    const QCommandLineOption defs("defs",
                                  "Initial parameter values: the PVALUEs of a definition file and of "
                                  "its ExParamFile (channel 0); otherwise plausible values for the "
                                  "built-in catalogue.",
                                  "FILE");
    const QCommandLineOption chatter("chatter", "Send the line \"DTUSIM chatter N\" every MS milliseconds.",
                                     "MS");
    const QCommandLineOption fault("fault",
                                   "Start with a fault (repeatable), one of the faults below; quote one "
                                   "with an argument: --fault \"turnaround 200\".",
                                   "NAME");
    const QCommandLineOption seed("seed",
                                  "Seed of the noise fault's random draws (default 1): the same seed "
                                  "and the same requests give the same noise.",
                                  "N");
    const QCommandLineOption ackAfter(
        "ack-after", "Answer the work-mode switch only from the Nth attempt on (the fault \"ack-after N\").",
        "N");
    const QCommandLineOption turnaround(
        "turnaround", "Send every reply MS milliseconds after its request (the fault \"turnaround MS\").",
        "MS");
    const QCommandLineOption imei("imei",
                                  "What the IMEI read returns (default 861234567890123); with --units each "
                                  "further unit adds its index.",
                                  "TEXT");
    // These bounds are only described here; the check against MaxSimUnits is further down.
    const QCommandLineOption units(
        "units",
        "Serve N simulated DTUs, each with its own state (default 1): N pseudo-terminals (with --link, "
        "the symlinks PATH0, PATH1, …) and N TCP ports from PORT on (PORT, PORT+1, …; with port 0 a free "
        "run of ports). stdout says \"pty: PATH\" and \"tcp: HOST:PORT\" once per unit, in order; a "
        "control line \"unit K LINE\" is for unit K (from 0) only.",
        "N");
    const QCommandLineOption centre(
        "centre",
        "Connect to a data centre at HOST:PORT (e.g. dtuctl listen) and send it the transparent data "
        "from the pseudo-terminal instead of echoing it; what the centre sends back comes out on the "
        "pseudo-terminal. Only this address is dialled, never the one among the parameters. While the "
        "centre is away or does not read, the data waits in a queue of 1 MiB; beyond that the oldest "
        "data is dropped and the count logged. A refused or lost connection is dialled again after "
        "0.5 s, then after pauses that double up to 30 s.",
        "HOST:PORT");
    parser.addOptions({help, pty, link, tcp, password, script, defs, chatter, fault, seed, ackAfter,
                       turnaround, imei, units, centre});

    // parse() reports unknown options and missing values as error text, without ending the
    // process.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        *message = parser.helpText() + QLatin1Char('\n') + SimControlHelpText();
        return std::nullopt;
    }
    // dtusim takes no positional arguments; the first one given is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    SimOptions options;
    // Giving --link alone implies --pty.
    options.pty = parser.isSet(pty) || parser.isSet(link);
    options.linkPath = parser.value(link);
    options.tcp = parser.isSet(tcp);
    if (options.tcp) {
        // A port alone ("8888", ":8888") listens on the default host.
        const QString value = parser.value(tcp);
        // Examples: "8888" and ":8888" both become tcpHost followed by ":8888", while "host:9000"
        // passes through unchanged.
        static const QRegularExpression portAlone(QStringLiteral("^:?[0-9]+$"));
        const QString address =
            portAlone.match(value).hasMatch()
                ? options.tcpHost + QLatin1Char(':') + value.mid(value.startsWith(QLatin1Char(':')) ? 1 : 0)
                : value;
        // ZeroPort::AnyFree lets port 0 through, which stands for any free port.
        const std::optional<HostPort> read = ReadHostPort(address, options.tcpPort, ZeroPort::AnyFree);
        if (!read) {
            *message = QStringLiteral("--tcp wants HOST:PORT, not \"%1\"").arg(value);
            return std::nullopt;
        }
        options.tcpHost = read->host;
        options.tcpPort = read->port;
    }
    // With none of --pty, --link and --tcp given, both the pseudo-terminal and the TCP port run.
    if (!options.pty && !options.tcp)
        options.pty = options.tcp = true;
    options.password = parser.value(password);
    options.scriptPath = parser.value(script);
    options.defsPath = parser.value(defs);
    if (parser.isSet(chatter)) {
        bool ok = false;
        // Text that is not a number, 0 and negative values are all refused.
        options.chatterMs = parser.value(chatter).toInt(&ok);
        if (!ok || options.chatterMs <= 0) {
            *message = QStringLiteral("--chatter wants a positive number of milliseconds");
            return std::nullopt;
        }
    }
    options.imei = parser.value(imei);
    if (parser.isSet(units)) {
        bool ok = false;
        // Bounded below by 1 and above by MaxSimUnits.
        options.units = parser.value(units).toInt(&ok);
        if (!ok || options.units < 1 || options.units > MaxSimUnits) {
            *message = QStringLiteral("--units wants a number from 1 to %1").arg(MaxSimUnits);
            return std::nullopt;
        }
    }
    if (parser.isSet(centre)) {
        // The data centre has no default port: one must be given.
        const QString value = parser.value(centre);
        // Any result with port 0 is refused, so a missing or zero port never gets through.
        const std::optional<HostPort> read = ReadHostPort(value, 0);
        if (!read || read->port == 0) {
            *message = QStringLiteral("--centre wants HOST:PORT, not \"%1\"").arg(value);
            return std::nullopt;
        }
        options.centreHost = read->host;
        options.centrePort = read->port;
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        // toUInt takes the whole unsigned 32-bit range, matching the bounds in the message.
        options.seed = parser.value(seed).toUInt(&ok);
        if (!ok) {
            *message = QStringLiteral("--seed wants a number from 0 to 4294967295");
            return std::nullopt;
        }
    }
    // List order: every --fault as given, then --ack-after, then --turnaround. Each is the same
    // text a control line would carry, such as "turnaround 200".
    options.faults = parser.values(fault);
    if (parser.isSet(ackAfter))
        options.faults.append(QStringLiteral("ack-after ") + parser.value(ackAfter));
    if (parser.isSet(turnaround))
        options.faults.append(QStringLiteral("turnaround ") + parser.value(turnaround));
    // check is thrown away, and options keeps only the texts. ApplyFault fills message on the
    // first bad text.
    Faults check;
    for (const QString &words : options.faults)
        if (!ApplyFault(check, words, message))
            return std::nullopt;
    return options;
}
