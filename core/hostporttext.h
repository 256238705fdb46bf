#pragma once

#include <QString>

// "HOST:PORT", as a person reads an address and as --tcp takes it. Joined in one pass, so a
// host's own '%' (the numeric scope of a link-local address, fe80::1%2) is never taken for a
// placeholder of the port.
inline QString HostPortText(const QString &host, quint16 port)
{
    return QStringLiteral("%1:%2").arg(host, QString::number(port));
}
