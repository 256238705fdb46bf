/*
 * Parses and formats HOST[:PORT] text. A leading '[' makes the host everything up to the first
 * ']'. Otherwise one colon splits host from port, and more than one marks a bare IPv6 host with
 * the default port. readPort checks the port's digits, and HostPortText brackets any host holding
 * a colon so ReadHostPort reads it back.
 */
#include "core/hostporttext.h"

namespace
{
std::optional<quint16> readPort(const QString &text, ZeroPort zero)
{
    // Five ASCII digits at most, so toInt cannot overflow, and signs or blanks are refused.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int port = text.toInt();
    if (port > 65535 || (port == 0 && zero == ZeroPort::Refused))
        return std::nullopt;
    return quint16(port);
}
} // namespace

std::optional<HostPort> ReadHostPort(const QString &text, quint16 defaultPort, ZeroPort zero)
{
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        // A close below 2 means no ']' at all (-1) or an empty "[]" (1).
        if (close < 2)
            return std::nullopt;
        const QString host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (rest.isEmpty())
            return HostPort{host, defaultPort};
        if (!rest.startsWith(QLatin1Char(':')))
            return std::nullopt;
        const std::optional<quint16> port = readPort(rest.mid(1), zero);
        if (!port)
            return std::nullopt;
        return HostPort{host, *port};
    }
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return text.isEmpty() ? std::nullopt : std::optional<HostPort>(HostPort{text, defaultPort});
    // More than one colon: an IPv6 address on its own.
    if (text.indexOf(QLatin1Char(':'), colon + 1) >= 0)
        return HostPort{text, defaultPort};
    const QString host = text.left(colon);
    const std::optional<quint16> port = readPort(text.mid(colon + 1), zero);
    // "name:" fails on its empty port, and ":80" fails on its empty host.
    if (host.isEmpty() || !port)
        return std::nullopt;
    return HostPort{host, *port};
}

QString HostPortText(const QString &host, quint16 port)
{
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shown + QLatin1Char(':') + QString::number(port);
}
