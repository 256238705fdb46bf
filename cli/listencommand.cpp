/*
 * Runs the listen command apart from the device commands. It parses its own options with a
 * separate QCommandLineParser and checks the port, the host and the language, then starts a
 * DataCentreListener whose connected, received and disconnected signals each go to report, one
 * printed line per event, plain or as a JSON object. Every error goes through failure, which
 * writes to stderr and, with --json, also writes the run's one object on stdout. After the
 * "listening" line the Qt event loop runs until the process is stopped, and its return value is
 * the exit status.
 */
#include "cli/listencommand.h"

#include "cli/exitcodes.h"
#include "cli/options.h"
#include "cli/runresult.h"
#include "core/hostporttext.h"
#include "link/datacentrelistener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace
{
void print(const QString &line)
{
    // Flushed line by line: whoever watches the listener sees each chunk as it arrives.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// One event: its line as a person reads it, or with --json one object per line, the run's
// common fields first.
void report(bool json, const char *event, const QString &line, const nlohmann::ordered_json &fields = {})
{
    if (!json) {
        print(line);
        return;
    }
    // Each event builds a fresh RunResult ended as ExitOk, with the event's line as its result
    // text, so every object carries the same common fields; "event" and then the given fields
    // follow, in the order given.
    RunResult result;
    result.end({ExitOk, OutcomeCode::Ok, line});
    result.set("event", event);
    // The default argument is a null value, not an object, so an event given no fields gets only
    // "event" after the common fields.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            result.set(it.key().c_str(), it.value());
    print(result.line(ExitOk));
}

// The message always goes to stderr, with the help hint only for usage errors; with --json the
// same exit, code and text are also the one object on stdout. It returns EXIT so a caller can
// return it directly as the status.
int failure(bool json, ExitCode exit, const char *code, const QString &error, bool usage)
{
    QTextStream(stderr) << "dtuctl: " << error << (usage ? "\n(dtuctl --help shows the usage)\n" : "\n");
    if (json) {
        RunResult result;
        result.end({exit, code, error});
        print(result.line(exit));
    }
    return exit;
}

int usageError(bool json, const QString &error)
{
    return failure(json, ExitUsage, OutcomeCode::Usage, error, true);
}
} // namespace

QString ListenUsageText()
{
    return QStringLiteral(
        "  listen --port N [--host ADDRESS] [--json]\n"
        "                           a data-centre listener: prints \"listening: HOST:PORT\", then each\n"
        "                           connection and each chunk that arrives as PEER: HEX |TEXT|, until "
        "stopped;\n"
        "                           --port 0 takes a free port, --host defaults to every address;\n"
        "                           json: one object per line and event: the common fields, then \"event\"\n"
        "                           (listening, connected, data, disconnected), \"address\" or \"peer\", and "
        "\"hex\"\n");
}

std::optional<int> RunListenCommand(const QStringList &arguments)
{
    // A quick first filter: arguments that never contain the word listen go straight on to the
    // device commands' parser.
    if (!arguments.contains(QStringLiteral("listen")))
        return std::nullopt;
    QCommandLineParser parser;
    const QCommandLineOption port("port", QString(), QStringLiteral("N")), host("host", QString(), "ADDRESS"),
        jsonOption("json"), lang("lang", QString(), QStringLiteral("zh|en"));
    parser.addOptions({port, host, jsonOption, lang});
    // Read from the raw arguments rather than from the parser, so that a failed parse can still
    // answer in JSON.
    const bool json = arguments.contains(QStringLiteral("--json"));
    // A failed parse is this command's usage error only when listen is the sole positional
    // argument; otherwise the arguments may belong to another command, so nothing is returned and
    // the main parser reports them.
    if (!parser.parse(QStringList{QStringLiteral("dtuctl")} + arguments))
        return parser.positionalArguments() == QStringList{QStringLiteral("listen")}
                   ? std::optional<int>(usageError(json, parser.errorText()))
                   : std::nullopt;
    // The word alone is not enough: in "send listen" it is an argument of send, so listen must be
    // the only positional argument.
    if (parser.positionalArguments() != QStringList{QStringLiteral("listen")})
        return std::nullopt;

    // main has already installed the language from LanguageOption; here a name other than zh or en
    // is only refused.
    if (parser.isSet(lang) && !LanguageNamed(parser.value(lang)))
        return usageError(json, LanguageOptionError());
    bool ok = false;
    // An absent --port gives an empty value, and a negative or non-numeric one fails toUInt. Hence
    // the isSet check, and 0 is allowed. Example: --port 70000 parses but is refused here, so the
    // later quint16 casts never truncate.
    const uint number = parser.value(port).toUInt(&ok);
    if (!parser.isSet(port) || !ok || number > 65535)
        return usageError(json, QStringLiteral("listen takes --port N, a port from 0 to 65535"));
    const QHostAddress address(parser.isSet(host) ? parser.value(host) : QStringLiteral("0.0.0.0"));
    if (address.isNull())
        return usageError(json,
                          QStringLiteral("listen: \"%1\" is not an IP address").arg(parser.value(host)));

    DataCentreListener listener;
    // The handlers are connected before listen starts, so the first connection already has its
    // handler; each lambda captures only json, by value.
    QObject::connect(&listener, &DataCentreListener::connected, [json](const QString &peer) {
        report(json, "connected", QStringLiteral("connected: ") + peer, {{"peer", JsonText(peer)}});
    });
    QObject::connect(
        &listener, &DataCentreListener::received, [json](const QString &peer, const QByteArray &bytes) {
            // The hex is spaced and upper-case: bytes 0x0a 0xff give "0A FF".
            report(json, "data", DataCentreLine(peer, bytes),
                   {{"peer", JsonText(peer)}, {"hex", bytes.toHex(' ').toUpper().toStdString()}});
        });
    QObject::connect(&listener, &DataCentreListener::disconnected, [json](const QString &peer) {
        report(json, "disconnected", QStringLiteral("disconnected: ") + peer, {{"peer", JsonText(peer)}});
    });
    // Failing to bind is a link failure (exit 3, code link), not a usage error, and it shows the
    // listener's own error text.
    if (!listener.listen(address, quint16(number)))
        return failure(json, ExitLink, OutcomeCode::Link,
                       QStringLiteral("cannot listen on %1: %2")
                           .arg(HostPortText(address.toString(), quint16(number)), listener.errorText()),
                       false);
    // The address is taken from the listener after listen, not from the arguments, so with --port
    // 0 the line names the port actually taken.
    report(json, "listening", QStringLiteral("listening: ") + listener.address(),
           {{"address", JsonText(listener.address())}});
    // Nothing is printed after this; exec returns only when the application is told to quit.
    return QCoreApplication::exec();
}
