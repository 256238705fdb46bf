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
    // Why the last opening failed ("没有权限", "设备不存在", "设备已被占用", ...).
    QString errorText() const { return failure_; }
    // When the last opening failed because the user may not use the device: what to do about
    // it (SerialPermissionHint); otherwise empty.
    QString permissionHint() const { return permissionHint_; }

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
    QString permissionHint_;
};

// Where the device a port name stands for lives: "ttyUSB0" is /dev/ttyUSB0, a path stays as it is.
QString SerialDevicePath(const QString &portName);

// What a person who may not open the serial device at path can do about it. It names the
// device's owner, group and mode; joining the group helps only where the group may read and
// write the device (dialout, for USB adapters), otherwise only the administrator can.
QString SerialPermissionHint(const QString &devicePath);
