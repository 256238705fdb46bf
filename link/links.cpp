/*
 * Chooses the link on each call, so the serial port takes over whenever it is open, even while TCP
 * is up.
 */
#include "link/links.h"

DeviceLink *Links::active() const
{
    if (serial_.serialOpen())
        return &serial_;
    if (tcp_.tcpConnected())
        return &tcp_;
    return nullptr;
}

void Links::write(const QByteArray &bytes)
{
    if (DeviceLink *link = active())
        link->write(bytes);
}

QByteArray Links::read()
{
    if (DeviceLink *link = active())
        return link->read();
    return {};
}
