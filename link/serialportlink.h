#pragma once

#include "core/devicelink.h"
#include "link/serialsettings.h"

#include <QObject>
#include <QSerialPort>

// The serial cable to the device. No flow control; RTS and DTR are left alone. All reading
// is by polling (takeAvailable); arriving bytes only tell the receive poll to run.
class SerialPortLink : public QObject, public DeviceLink
{
    Q_OBJECT
public:
    explicit SerialPortLink(QObject *parent = nullptr);

    // Applies the settings and opens the port; true when it is open. A format character that
    // is not understood keeps what the previous opening used.
    bool open(const SerialSettings &settings);
    void close();
    bool isOpen() const;
    // Why the last opening failed, in Chinese ("没有权限", "设备不存在或已被占用", ...).
    QString errorText() const { return failure_; }
    // The last opening failed because the user may not use the device (not in dialout).
    bool permissionDenied() const { return permissionDenied_; }

    // Queues the bytes and pushes out at once what the driver takes; the rest follows from
    // the event loop.
    void write(const QByteArray &bytes) override;
    // The bytes received so far, empty when none.
    QByteArray takeAvailable();

    // What the last opening applied.
    RateChoice rate() const { return rate_; }
    SerialFormat format() const { return format_; }

    // DeviceLink
    bool serialOpen() const override { return isOpen(); }
    bool tcpConnected() const override { return false; }
    QByteArray read() override { return takeAvailable(); }

Q_SIGNALS:
    // The port was closed because the device went away (cable pulled, adapter removed).
    void lost();
    // Bytes came in and wait to be read.
    void bytesArrived();

private:
    void onError(QSerialPort::SerialPortError error);
    void noteFailure();

    QSerialPort port_;
    RateChoice rate_;
    SerialFormat format_;
    QString failure_;
    bool permissionDenied_ = false;
};
