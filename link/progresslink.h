#pragma once

#include "core/devicelink.h"

#include <functional>

// Passes everything to the real link and counts the frames written, so a long run (the
// work-mode switch's 40 attempts) can show its progress.
class ProgressLink : public DeviceLink
{
public:
    explicit ProgressLink(DeviceLink &link) : link_(link) {}

    bool serialOpen() const override { return link_.serialOpen(); }
    bool tcpConnected() const override { return link_.tcpConnected(); }
    void write(const QByteArray &bytes) override
    {
        link_.write(bytes);
        if (onWrite)
            onWrite(++writes_);
    }
    QByteArray read() override { return link_.read(); }

    std::function<void(int)> onWrite;

private:
    DeviceLink &link_;
    int writes_ = 0;
};
