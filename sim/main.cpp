// dtusim: a simulated DTU on a pseudo-terminal and a TCP port, for people without a device at
// hand and for the integration tests.

#include "script/scripthost.h"
#include "sim/centrelink.h"
#include "sim/controlinput.h"
#include "sim/ptyport.h"
#include "sim/simdevice.h"
#include "sim/simoptions.h"
#include "sim/simsession.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
void say(const QString &line) // stdout: the lines tests and scripts wait for
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

void warn(const QString &line) // stderr: what the device does, for the person watching
{
    std::fputs(qPrintable(QStringLiteral("dtusim: ") + line + QLatin1Char('\n')), stderr);
}

int signalPipe[2] = {-1, -1};
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &byte, 1);
}

// SIGINT, SIGTERM and SIGHUP end the event loop normally, so the symlink is removed.
void quitOnSignals(QCoreApplication &app)
{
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

// A symlink at path to the pseudo-terminal; an existing symlink there is replaced, anything
// else is left alone.
bool makeLink(const QString &path, const QString &target, QString *error)
{
    const QFileInfo existing(path);
    if (existing.isSymLink())
        QFile::remove(path);
    else if (existing.exists()) {
        *error = QStringLiteral("%1 exists and is not a symlink").arg(path);
        return false;
    }
    if (!QFile::link(target, path)) {
        *error = QStringLiteral("cannot create the symlink %1").arg(path);
        return false;
    }
    return true;
}

// The serial side's transparent data goes to the data centre named on the command line, and
// what the centre sends back comes out on the serial side. While the centre is away or does not
// read, the data waits in a bounded queue; the connection is tried again until it stands.
void connectToCentre(const SimOptions &options, SimSession &session, PtyPort &pty)
{
    auto *centre = new CentreLink(options.centreHost, options.centrePort, CentreLink::Limits{}, &pty);
    centre->log = warn;
    session.setCarrier([centre](const QByteArray &bytes) { centre->send(bytes); });
    QObject::connect(centre, &CentreLink::received, &pty,
                     [&pty](const QByteArray &bytes) { pty.write(bytes); });
    centre->start();
}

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
} // namespace

int main(int argc, char *argv[])
{
    // As the tool's programs do: past the file-size limit a write fails, it does not kill.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QString message;
    const std::optional<SimOptions> options = ParseSimOptions(app.arguments(), &message);
    if (!options) {
        const bool help = app.arguments().contains("--help") || app.arguments().contains("-h");
        std::fputs(qPrintable(message + QLatin1Char('\n')), help ? stdout : stderr);
        return help ? 0 : 2;
    }

    ScriptHost script;
    const CommandWords words = loadCommandWords(options->scriptPath, script);

    ParamStore params{BuiltinParamValues(), {}};
    if (!options->defsPath.isEmpty()) {
        const std::optional<ParamStore> loaded = LoadParamStore(options->defsPath, &message);
        if (!loaded) {
            warn(message);
            return 1;
        }
        params = *loaded;
    }

    SimDevice device(words, params);
    device.log = warn;
    device.noise.seed(options->seed);
    for (const QString &fault : options->faults)
        ApplyFault(device.faults, fault, nullptr);

    QList<QPointer<SimSession>> sessions;

    PtyPort pty;
    QString linkPath;
    if (options->pty) {
        if (!pty.open(&message)) {
            warn(message);
            return 1;
        }
        auto *session = new SimSession(
            device, [&pty](const QByteArray &bytes) { pty.write(bytes); }, {}, &pty);
        QObject::connect(&pty, &PtyPort::received, session, &SimSession::receive);
        sessions.append(session);
        if (options->hasCentre())
            connectToCentre(*options, *session, pty);
        if (!options->linkPath.isEmpty()) {
            if (!makeLink(options->linkPath, pty.slavePath(), &message)) {
                warn(message);
                return 1;
            }
            linkPath = options->linkPath;
        }
        say(QStringLiteral("pty: ") + pty.slavePath()); // once it can be opened, by the link too
    }

    QTcpServer server;
    if (options->tcp) {
        if (!server.listen(QHostAddress(options->tcpHost), options->tcpPort)) {
            warn(QStringLiteral("cannot listen on %1:%2: %3")
                     .arg(options->tcpHost)
                     .arg(options->tcpPort)
                     .arg(server.errorString()));
            return 1;
        }
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                warn(QStringLiteral("TCP connection from %1:%2")
                         .arg(socket->peerAddress().toString())
                         .arg(socket->peerPort()));
                auto *session = new SimSession(
                    device, [socket](const QByteArray &bytes) { socket->write(bytes); },
                    options->password.toUtf8(), socket);
                QObject::connect(socket, &QTcpSocket::readyRead, session,
                                 [socket, session] { session->receive(socket->readAll()); });
                QObject::connect(session, &SimSession::rejected, socket, &QTcpSocket::disconnectFromHost);
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                sessions.append(session);
            }
        });
        say(QStringLiteral("tcp: %1:%2").arg(server.serverAddress().toString()).arg(server.serverPort()));
    }

    QTimer chatter;
    int chatterCount = 0;
    if (options->chatterMs > 0) {
        QObject::connect(&chatter, &QTimer::timeout, [&] {
            const QByteArray line =
                QByteArrayLiteral("DTUSIM chatter ") + QByteArray::number(++chatterCount) + "\r\n";
            sessions.removeAll(nullptr);
            for (const auto &session : std::as_const(sessions))
                session->sendUnsolicited(line);
        });
        chatter.start(options->chatterMs);
    }

    ControlInput control;
    QObject::connect(&control, &ControlInput::line, [&](const QString &line) {
        const QString command = line.section(QLatin1Char(' '), 0, 0).toLower();
        const QString argument = line.section(QLatin1Char(' '), 1).trimmed();
        bool ok = true;
        QString error;
        if (command == "quit") {
            say(QStringLiteral("ok: quit"));
            app.quit();
            return;
        } else if (command == "fault") {
            ok = ApplyFault(device.faults, argument, &error);
        } else if (command == "status" || command == "csq") {
            const uint value = argument.toUInt(&ok);
            ok = ok && value <= 255;
            error = QStringLiteral("%1 wants a number from 0 to 255").arg(command);
            if (ok)
                (command == "status" ? device.status : device.csq) = quint8(value);
        } else {
            ok = false;
            error = QStringLiteral("unknown control line (fault ..., status N, csq N, quit)");
        }
        say(ok ? QStringLiteral("ok: ") + line : QStringLiteral("error: ") + error);
    });

    quitOnSignals(app);
    const int result = app.exec();
    if (!linkPath.isEmpty() &&
        QFileInfo(linkPath).symLinkTarget() == QFileInfo(pty.slavePath()).absoluteFilePath())
        QFile::remove(linkPath);
    return result;
}
