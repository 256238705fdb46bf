/*
 * Sets up one simulated unit. Its device takes the options' seed, IMEI and faults. The
 * pseudo-terminal gets one session with no password, optionally carrying transparent data to a
 * data-centre link, and each TCP connection gets a session gated by the options' password.
 * Sessions are kept as guarded pointers, so sendUnsolicited skips those deleted with their socket.
 * Free functions pick a listen address, spread several units over consecutive ports and name each
 * unit's symlink.
 */
#include "sim/simunit.h"

#include "core/hostporttext.h"

#include "sim/centrelink.h"
#include "sim/simoptions.h"
#include "sim/simsession.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QTcpSocket>

namespace
{
// A symlink at path to the pseudo-terminal; an existing symlink there is replaced, anything
// else is left alone.
bool makeLink(const QString &path, const QString &target, QString *error)
{
    // A dangling symlink still counts as a symlink here, so it is replaced rather than refused.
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
} // namespace

SimUnit::SimUnit(const SimOptions &options, const CommandWords &words, const ParamStore &params, Log log,
                 QObject *parent)
    : QObject(parent), device(words, params), options_(options), log_(std::move(log))
{
    device.log = log_;
    device.noise.seed(options.seed);
    if (!options.imei.isEmpty())
        device.imei = options.imei.toUtf8();
    for (const QString &fault : options.faults)
        ApplyFault(device.faults, fault, nullptr);
    connect(&server_, &QTcpServer::newConnection, this, &SimUnit::acceptConnections);
}

SimUnit::~SimUnit()
{
    // The link is removed only while it still points at this unit's pty, so a link another run has
    // put in its place is left alone.
    if (!linkPath_.isEmpty() &&
        QFileInfo(linkPath_).symLinkTarget() == QFileInfo(pty_.slavePath()).absoluteFilePath())
        QFile::remove(linkPath_);
}

bool SimUnit::openPty(const QString &linkPath, QString *error)
{
    if (!pty_.open(error))
        return false;
    // An empty password opens the gate at once. Parenting to pty_ ties the session's life to the
    // pty.
    auto *session = new SimSession(
        device, [this](const QByteArray &bytes) { pty_.write(bytes); }, {}, &pty_);
    connect(&pty_, &PtyPort::received, session, &SimSession::receive);
    sessions_.append(session);
    // The serial side's transparent data goes to the data centre named on the command line,
    // and what the centre sends back comes out on the serial side.
    if (options_.hasCentre()) {
        auto *centre = new CentreLink(options_.centreHost, options_.centrePort, CentreLink::Limits{}, &pty_);
        centre->log = log_;
        // The carrier replaces the echo, so transparent data from the serial side no longer comes
        // back on it.
        session->setCarrier([centre](const QByteArray &bytes) { centre->send(bytes); });
        connect(centre, &CentreLink::received, &pty_, [this](const QByteArray &bytes) { pty_.write(bytes); });
        centre->start();
    }
    if (!linkPath.isEmpty()) {
        // On failure the pty stays open and error says why. linkPath_ stays empty, so the
        // destructor removes nothing.
        if (!makeLink(linkPath, pty_.slavePath(), error))
            return false;
        linkPath_ = linkPath;
    }
    return true;
}

bool SimUnit::listen(const QHostAddress &host, quint16 port, QString *error)
{
    if (server_.listen(host, port))
        return true;
    *error = QStringLiteral("cannot listen on %1: %2")
                 .arg(HostPortText(host.toString(), port), server_.errorString());
    return false;
}

QString SimUnit::tcpAddress() const
{
    return HostPortText(server_.serverAddress().toString(), server_.serverPort());
}

void SimUnit::acceptConnections()
{
    // Drains every pending connection, since one newConnection may stand for several.
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        log_(QStringLiteral("TCP connection from ") +
             HostPortText(socket->peerAddress().toString(), socket->peerPort()));
        // Each TCP session is a child of its socket, so it goes when the socket is deleted after
        // disconnecting, and its QPointer in sessions_ then turns null.
        auto *session = new SimSession(
            device, [socket](const QByteArray &bytes) { socket->write(bytes); }, options_.password.toUtf8(),
            socket);
        connect(socket, &QTcpSocket::readyRead, session,
                [socket, session] { session->receive(socket->readAll()); });
        // A wrong password ends the connection from this side.
        connect(session, &SimSession::rejected, socket, &QTcpSocket::disconnectFromHost);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        sessions_.append(session);
    }
}

void SimUnit::sendUnsolicited(const QByteArray &bytes)
{
    // Clears the null pointers left by sessions deleted with their sockets.
    sessions_.removeAll(nullptr);
    for (const auto &session : std::as_const(sessions_))
        session->sendUnsolicited(bytes);
}

std::optional<QHostAddress> ListenAddress(const QString &host, QString *error)
{
    // A literal address is used as it stands; only otherwise is the name looked up, which blocks
    // until resolved.
    const QHostAddress address(host);
    if (!address.isNull())
        return address;
    const QHostInfo found = QHostInfo::fromName(host);
    if (found.error() != QHostInfo::NoError || found.addresses().isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(host, found.errorString());
        return std::nullopt;
    }
    return found.addresses().first();
}

bool ListenOnConsecutivePorts(const QList<SimUnit *> &units, const QHostAddress &host, quint16 port,
                              QString *error)
{
    // Example: 3 units from port 65534 need up to 65536, so they are refused before any listen.
    if (int(port) + units.size() - 1 > 65535) {
        *error = QStringLiteral("%1 units from port %2 run past port 65535").arg(units.size()).arg(port);
        return false;
    }
    // Port 0: the first unit takes any free port, the others the ports after it; when one of
    // those is taken, another run is tried.
    const int attempts = port == 0 ? 50 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // With port 0 the first unit gets a system-chosen port, and first below reads it back.
        bool all = units.first()->listen(host, port, error);
        const quint16 first = units.first()->tcpPort();
        for (qsizetype i = 1; all && i < units.size(); ++i) {
            // This can trip only with port 0, since the check above already covers a fixed port.
            // Example: a first of 65534 with 3 units.
            if (int(first) + i > 65535) {
                *error = QStringLiteral("the ports after %1 run past 65535").arg(first);
                all = false;
            } else {
                all = units.at(i)->listen(host, quint16(first + i), error);
            }
        }
        if (all)
            return true;
        // Every server is closed before the next try, so a new run starts with none bound.
        for (SimUnit *unit : units)
            unit->stopListening();
    }
    // For a fixed port the error left by the listen that failed is kept.
    if (port == 0)
        *error =
            QStringLiteral("found no %1 free consecutive ports on %2").arg(units.size()).arg(host.toString());
    return false;
}

QString UnitLinkPath(const QString &path, int index, int count)
{
    // Example: "/tmp/dtusim", index 2, count 3 gives "/tmp/dtusim2". An empty path stays empty for
    // every unit.
    return count == 1 || path.isEmpty() ? path : path + QString::number(index);
}
