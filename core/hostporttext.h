#pragma once

#include <QString>
#include <optional>

// Addresses as people write them, "HOST[:PORT]", read and written in one place for every
// program: dtuctl's --tcp and targets, the window's TCP field, dtusim's --tcp and --centre.

struct HostPort {
    QString host; // a name, an IPv4 address, or an IPv6 address without its brackets
    quint16 port = 0;
};

// Whether a port of 0 (any free port, for a listener) is taken.
enum class ZeroPort { Refused, AnyFree };

// Reads "HOST[:PORT]": "name:8888", "192.0.2.1:8888", "[::1]:8888", "[fe80::1%2]:8888", "[::1]",
// or a bare IPv6 address ("::1", "fe80::1%eth0"), which has no port of its own since its colons
// are its own. Without a port, defaultPort. Nothing for an empty host, a port that is not a
// decimal number from 1 to 65535 (0 too, where allowed), an unclosed bracket or anything after
// the bracket but ":PORT".
std::optional<HostPort> ReadHostPort(const QString &text, quint16 defaultPort,
                                     ZeroPort zero = ZeroPort::Refused);

// "HOST:PORT" as a person reads an address and as ReadHostPort takes it back: an IPv6 host in
// brackets ("[::1]:8888"). Joined in one pass, so a host's own '%' (the numeric scope of a
// link-local address, fe80::1%2) is never taken for a placeholder of the port.
QString HostPortText(const QString &host, quint16 port);
