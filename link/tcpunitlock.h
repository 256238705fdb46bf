#pragma once

#include <QHostAddress>
#include <QLockFile>
#include <QString>
#include <memory>

// How long a run waits for another run to let go of the same TCP unit.
constexpr int TcpUnitLockWaitMs = 5000;

// A system-wide advisory lock on one TCP unit, as the serial port has its lock file: two runs
// writing one unit at once would each report success and leave a mix of both. The lock is
// named after the address the host name resolves to and the port, so every name of one unit
// ("localhost", "127.0.0.1") shares it, and it lies where the serial locks lie, in a folder
// every user may write. A lock left by a program that has died is taken over.
class TcpUnitLock
{
public:
    enum class Result { Taken, InUse, NotResolved };

    // Resolves host and waits up to waitMs for the lock. NotResolved: the name resolves to no
    // address, so no connection can be made either; nothing is locked.
    Result take(const QString &host, quint16 port, int waitMs = TcpUnitLockWaitMs);
    // The lock file's path for a unit's address and port.
    static QString PathFor(const QHostAddress &address, quint16 port);

private:
    std::unique_ptr<QLockFile> file_;
};
