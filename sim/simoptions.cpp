#include "sim/simoptions.h"

#include "sim/faults.h"

#include <QCommandLineParser>

std::optional<SimOptions> ParseSimOptions(const QStringList &arguments, QString *message)
{
    const SimOptions defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated DTU on a pseudo-terminal and/or a TCP port.\n"
        "Control lines on stdin: fault silent|refuse|badsum|stray|split|echo|none, fault ack-after N,\n"
        "fault noise PERCENT, status N, csq N, quit."));
    const QCommandLineOption help({"h", "help"}, "Show this help.");
    const QCommandLineOption pty("pty",
                                 "Serve on a new pseudo-terminal (its path is printed as \"pty: PATH\").");
    const QCommandLineOption link("link", "Make PATH a symlink to the pseudo-terminal.", "PATH");
    const QCommandLineOption tcp("tcp", "Listen on HOST:PORT (port 0: any free port).", "HOST:PORT");
    const QCommandLineOption password("password", "Password expected first on a TCP connection.", "TEXT",
                                      defaults.password);
    const QCommandLineOption script("script", "script.js giving the command words and the prefix.", "FILE",
                                    defaults.scriptPath);
    const QCommandLineOption defs("defs", "Parameter definition file with the initial values.", "FILE");
    const QCommandLineOption chatter("chatter", "Send an unsolicited line every MS milliseconds.", "MS");
    const QCommandLineOption fault("fault",
                                   "Start with a fault (repeatable): silent, refuse, badsum, stray, split, "
                                   "echo, \"noise PERCENT\", none.",
                                   "NAME");
    const QCommandLineOption seed("seed", "Seed of the noise fault's random draws (default 1).", "N");
    const QCommandLineOption ackAfter("ack-after", "Answer the work-mode switch only from attempt N on.",
                                      "N");
    const QCommandLineOption centre(
        "centre", "Forward transparent data from the serial side to the data centre at HOST:PORT.",
        "HOST:PORT");
    parser.addOptions({help, pty, link, tcp, password, script, defs, chatter, fault, seed, ackAfter, centre});

    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        *message = parser.helpText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }

    SimOptions options;
    options.pty = parser.isSet(pty) || parser.isSet(link);
    options.linkPath = parser.value(link);
    options.tcp = parser.isSet(tcp);
    if (options.tcp) {
        const QString value = parser.value(tcp);
        const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = value.mid(colon + 1).toUInt(&ok);
        if (!ok || port > 65535) {
            *message = QStringLiteral("--tcp wants HOST:PORT, not \"%1\"").arg(value);
            return std::nullopt;
        }
        options.tcpPort = quint16(port);
        if (colon > 0)
            options.tcpHost = value.left(colon);
    }
    if (!options.pty && !options.tcp)
        options.pty = options.tcp = true;
    options.password = parser.value(password);
    options.scriptPath = parser.value(script);
    options.defsPath = parser.value(defs);
    if (parser.isSet(chatter)) {
        bool ok = false;
        options.chatterMs = parser.value(chatter).toInt(&ok);
        if (!ok || options.chatterMs <= 0) {
            *message = QStringLiteral("--chatter wants a positive number of milliseconds");
            return std::nullopt;
        }
    }
    if (parser.isSet(centre)) {
        const QString value = parser.value(centre);
        const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = value.mid(colon + 1).toUInt(&ok);
        if (colon < 1 || !ok || port == 0 || port > 65535) {
            *message = QStringLiteral("--centre wants HOST:PORT, not \"%1\"").arg(value);
            return std::nullopt;
        }
        options.centreHost = value.left(colon);
        options.centrePort = quint16(port);
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        options.seed = parser.value(seed).toUInt(&ok);
        if (!ok) {
            *message = QStringLiteral("--seed wants a number from 0 to 4294967295");
            return std::nullopt;
        }
    }
    options.faults = parser.values(fault);
    if (parser.isSet(ackAfter))
        options.faults.append(QStringLiteral("ack-after ") + parser.value(ackAfter));
    Faults check;
    for (const QString &words : options.faults)
        if (!ApplyFault(check, words, message))
            return std::nullopt;
    return options;
}
