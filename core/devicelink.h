#pragma once

#include <QByteArray>

// The byte path to the device: the serial port, the TCP maintenance connection, or a fake.
// write() is WriteLink, read() is ReadLink (bytes waiting now, empty when none).
class DeviceLink
{
public:
    virtual ~DeviceLink();
    virtual bool serialOpen() const = 0;
    virtual bool tcpConnected() const = 0;
    bool anyOpen() const { return serialOpen() || tcpConnected(); }
    virtual void write(const QByteArray &bytes) = 0;
    virtual QByteArray read() = 0;
};
