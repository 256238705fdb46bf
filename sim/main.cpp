// dtusim: a simulated DTU on a pseudo-terminal and a TCP port, for people without a device at
// hand and for the integration tests. --units N serves N of them from one process.

#include "script/scripthost.h"
#include "sim/controlinput.h"
#include "sim/simoptions.h"
#include "sim/simunit.h"
#include "sim/unitidentity.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Flushed after every line: stdout to a pipe is block-buffered, and a test waiting for "pty: PATH"
// or "ok: ..." would otherwise wait for the buffer to fill.
void say(const QString &line) // stdout: the lines tests and scripts wait for
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// No flush is needed here, because stderr is unbuffered by default.
void warn(const QString &line) // stderr: what the device does, for the person watching
{
    std::fputs(qPrintable(QStringLiteral("dtusim: ") + line + QLatin1Char('\n')), stderr);
}

// Self-pipe: onSignal writes to end 1, and a QSocketNotifier on end 0 turns that write into a quit
// inside the event loop.
int signalPipe[2] = {-1, -1};
// Does nothing but write(), which may be called from a signal handler. Its result is ignored,
// because there is nothing to do if the write fails.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

// SIGINT, SIGTERM and SIGHUP end the event loop normally, so the symlinks are removed.
void quitOnSignals(QCoreApplication &app)
{
    // If the socket pair cannot be made, no handler is installed, and the three signals keep their
    // default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action {
    };
    action.sa_handler = onSignal;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// A script that fails to load yields default CommandWords: the built-in words and an empty prefix.
// A loaded script can still leave single words at their defaults, and each of those arrives here
// as a warning.
CommandWords loadCommandWords(const QString &scriptPath, ScriptHost &script)
{
    QString error;
    if (!script.LoadScript(scriptPath, &error)) {
        warn(QStringLiteral("%1: %2; using built-in command words and no prefix").arg(scriptPath, error));
        return CommandWords{};
    }
    QStringList warnings;
    const CommandWords words = CommandWordsFromScript(script, &warnings);
    for (const QString &warning : warnings)
        warn(warning);
    return words;
}

// A control line for one unit: "fault NAME", "status N", "csq N". Returns the error, or nothing.
QString controlUnit(SimUnit &unit, const QString &command, const QString &argument)
{
    if (command == "fault") {
        QString error;
        return ApplyFault(unit.device.faults, argument, &error) ? QString() : error;
    }
    if (command == "status" || command == "csq") {
        bool ok = false;
        // toUInt refuses empty, negative and non-numeric text. The 255 check comes before the
        // quint8 cast, so 300 is refused instead of being stored as 44.
        const uint value = argument.toUInt(&ok);
        if (!ok || value > 255)
            return QStringLiteral("%1 wants a number from 0 to 255").arg(command);
        (command == "status" ? unit.device.status : unit.device.csq) = quint8(value);
        return QString();
    }
    return QStringLiteral("unknown control line (fault ..., status N, csq N, unit K ..., quit)");
}
} // namespace

int main(int argc, char *argv[])
{
    // As the tool's programs do: past the file-size limit a write fails, it does not kill.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QString message;
    const std::optional<SimOptions> options = ParseSimOptions(app.arguments(), &message);
    // ParseSimOptions returns nothing both for --help and for errors, and the raw arguments tell
    // the two apart: help goes to stdout with exit 0, any error to stderr with exit 2.
    if (!options) {
        const bool help = app.arguments().contains("--help") || app.arguments().contains("-h");
        std::fputs(qPrintable(message + QLatin1Char('\n')), help ? stdout : stderr);
        return help ? 0 : 2;
    }

    ScriptHost script;
    const CommandWords words = loadCommandWords(options->scriptPath, script);

    // Without --defs the main channel holds the built-in values and the extended channel is empty.
    // A --defs file that fails to load ends the program with exit 1.
    ParamStore params{BuiltinParamValues(), {}};
    if (!options->defsPath.isEmpty()) {
        const std::optional<ParamStore> loaded = LoadParamStore(options->defsPath, &message);
        if (!loaded) {
            warn(message);
            return 1;
        }
        params = *loaded;
    }

    // owned keeps the units alive until main returns. units is the plain pointer list handed to
    // the port setup, the chatter timer and the control handler.
    std::vector<std::unique_ptr<SimUnit>> owned;
    QList<SimUnit *> units;
    for (int i = 0; i < options->units; ++i) {
        // Log lines get a prefix such as "unit 2: " only when more than one unit runs.
        const QString prefix = options->units > 1 ? QStringLiteral("unit %1: ").arg(i) : QString();
        owned.push_back(std::make_unique<SimUnit>(*options, words, params,
                                                  [prefix](const QString &line) { warn(prefix + line); }));
        // Each unit's IMEI is computed by UnitImei from the IMEI it was constructed with and its
        // index i.
        owned.back()->device.imei = UnitImei(owned.back()->device.imei, i);
        units.append(owned.back().get());
    }

    // Every pseudo-terminal is opened before any "pty:" line is printed, so a reader that sees one
    // line can rely on all of them. The first failure exits with 1.
    if (options->pty) {
        for (int i = 0; i < units.size(); ++i)
            if (!units.at(i)->openPty(UnitLinkPath(options->linkPath, i, int(units.size())), &message)) {
                warn(message);
                return 1;
            }
        for (SimUnit *unit : std::as_const(units)) // once they can be opened, by the links too
            say(QStringLiteral("pty: ") + unit->ptyPath());
    }
    if (options->tcp) {
        const std::optional<QHostAddress> host = ListenAddress(options->tcpHost, &message);
        // A bad host and a failed listen both end with exit 1, with the message set by whichever
        // call failed.
        if (!host || !ListenOnConsecutivePorts(units, *host, options->tcpPort, &message)) {
            warn(message);
            return 1;
        }
        for (SimUnit *unit : std::as_const(units))
            say(QStringLiteral("tcp: ") + unit->tcpAddress());
    }

    QTimer chatter;
    int chatterCount = 0;
    // One counter serves all units, so the third tick sends "DTUSIM chatter 3\r\n" to every unit.
    // When chatterMs is not positive, no timer runs.
    if (options->chatterMs > 0) {
        QObject::connect(&chatter, &QTimer::timeout, [&] {
            const QByteArray line =
                QByteArrayLiteral("DTUSIM chatter ") + QByteArray::number(++chatterCount) + "\r\n";
            for (SimUnit *unit : std::as_const(units))
                unit->sendUnsolicited(line);
        });
        chatter.start(options->chatterMs);
    }

    ControlInput control;
    QObject::connect(&control, &ControlInput::line, [&](const QString &line) {
        // Example: "unit 1 fault silent" gives command "unit" and argument "1 fault silent". The
        // unit branch then re-splits that into command "fault" and argument "silent", for unit 1
        // only.
        QString command = line.section(QLatin1Char(' '), 0, 0).toLower();
        QString argument = line.section(QLatin1Char(' '), 1).trimmed();
        if (command == "quit") {
            say(QStringLiteral("ok: quit"));
            app.quit();
            return;
        }
        // "unit K LINE": for unit K (from 0) only; any other line is for every unit.
        QList<SimUnit *> addressed = units;
        if (command == "unit") {
            bool ok = false;
            const int index = argument.section(QLatin1Char(' '), 0, 0).toInt(&ok);
            // With a single unit, the message reads "from 0 to 0".
            if (!ok || index < 0 || index >= units.size()) {
                say(QStringLiteral("error: unit wants a number from 0 to %1").arg(units.size() - 1));
                return;
            }
            addressed = {units.at(index)};
            const QString rest = argument.section(QLatin1Char(' '), 1).trimmed();
            command = rest.section(QLatin1Char(' '), 0, 0).toLower();
            argument = rest.section(QLatin1Char(' '), 1).trimmed();
        }
        // Every addressed unit gets the line even after another unit refuses it. The reply shows
        // the last error, or on success echoes the whole original line.
        QString error;
        for (SimUnit *unit : std::as_const(addressed))
            if (const QString e = controlUnit(*unit, command, argument); !e.isEmpty())
                error = e;
        say(error.isEmpty() ? QStringLiteral("ok: ") + line : QStringLiteral("error: ") + error);
    });

    // Signals are hooked only now, right before the event loop that serves the notifier.
    quitOnSignals(app);
    return app.exec();
}
