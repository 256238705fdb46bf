#pragma once

#include "core/devicelink.h"

// The link every exchange uses: the serial port when it is open, else the TCP maintenance
// connection when it is up, else nothing (writes are dropped, reads are empty).
class Links : public DeviceLink
{
public:
    Links(DeviceLink &serial, DeviceLink &tcp) : serial_(serial), tcp_(tcp) {}

    bool serialOpen() const override { return serial_.serialOpen(); }
    bool tcpConnected() const override { return tcp_.tcpConnected(); }
    void write(const QByteArray &bytes) override; // WriteLink
    QByteArray read() override;                   // ReadLink

private:
    DeviceLink *active() const;

    DeviceLink &serial_;
    DeviceLink &tcp_;
};
