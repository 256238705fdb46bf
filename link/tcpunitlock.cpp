#include "link/tcpunitlock.h"

#include <QDir>
#include <QFileInfo>
#include <QHostInfo>

namespace
{
// The folder the serial port locks use when it is writable, else the temporary folder.
QString lockFolder()
{
    for (const QString &folder : {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")}) {
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable())
            return folder;
    }
    return QDir::tempPath();
}

// One name for each unit: every loopback address is this machine, and an IPv4 address is
// preferred to its IPv6 names.
QString addressKey(const QHostAddress &address)
{
    if (address.isLoopback())
        return QStringLiteral("loopback");
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    QString text = address.toString();
    return text.replace(QLatin1Char(':'), QLatin1Char('_')).replace(QLatin1Char('%'), QLatin1Char('_'));
}

QHostAddress resolved(const QString &host)
{
    if (QHostAddress literal; literal.setAddress(host))
        return literal;
    const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
    for (const QHostAddress &address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    return addresses.isEmpty() ? QHostAddress() : addresses.first();
}
} // namespace

QString TcpUnitLock::PathFor(const QHostAddress &address, quint16 port)
{
    return lockFolder() + QStringLiteral("/LCK..dtu-tcp-%1-%2").arg(addressKey(address)).arg(port);
}

TcpUnitLock::Result TcpUnitLock::take(const QString &host, quint16 port, int waitMs)
{
    file_.reset();
    const QHostAddress address = resolved(host);
    if (address.isNull())
        return Result::NotResolved;
    auto file = std::make_unique<QLockFile>(PathFor(address, port));
    // Held for the whole run, however long its writes take.
    file->setStaleLockTime(0);
    if (!file->tryLock(waitMs))
        return Result::InUse;
    file_ = std::move(file);
    return Result::Taken;
}
