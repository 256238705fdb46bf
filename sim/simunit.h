#pragma once

#include "sim/ptyport.h"
#include "sim/simdevice.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <functional>
#include <optional>

struct SimOptions;
class SimSession;

// One simulated DTU as dtusim serves it: its device state, its pseudo-terminal (and the symlink
// to it), its TCP maintenance port and the links open to it. dtusim --units N runs N of them
// side by side, each with a state of its own.
class SimUnit : public QObject
{
    Q_OBJECT
public:
    using Log = std::function<void(const QString &)>;

    SimUnit(const SimOptions &options, const CommandWords &words, const ParamStore &params, Log log,
            QObject *parent = nullptr);
    ~SimUnit() override;

    // Opens the pseudo-terminal and, when linkPath is given, the symlink to it.
    bool openPty(const QString &linkPath, QString *error);
    QString ptyPath() const { return pty_.slavePath(); }
    // Listens for TCP maintenance connections.
    bool listen(const QHostAddress &host, quint16 port, QString *error);
    void stopListening() { server_.close(); }
    quint16 tcpPort() const { return server_.serverPort(); }
    QString tcpAddress() const;

    // Unsolicited data on every link admitted so far.
    void sendUnsolicited(const QByteArray &bytes);

    SimDevice device;

private:
    void acceptConnections();

    const SimOptions &options_;
    Log log_;
    PtyPort pty_;
    QString linkPath_; // removed again when the unit goes
    QTcpServer server_;
    QList<QPointer<SimSession>> sessions_;
};

// The address to listen on for a host as given: an address as it stands, a name as it
// resolves (its first address), so a listener is never opened on every address by mistake.
// Nothing, and why, for a name that does not resolve.
std::optional<QHostAddress> ListenAddress(const QString &host, QString *error);

// Listens with every unit on consecutive ports from port on: the first unit on port, the next
// on port + 1, and so on. With port 0 a free run of ports is looked for. Returns false with a
// reason when the ports cannot all be had.
bool ListenOnConsecutivePorts(const QList<SimUnit *> &units, const QHostAddress &host, quint16 port,
                              QString *error);

// Where unit index (from 0) of count puts its symlink: the path itself for a single unit, else
// the path with the index appended (/tmp/dtusim0, /tmp/dtusim1, …).
QString UnitLinkPath(const QString &path, int index, int count);
