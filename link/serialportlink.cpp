#include "link/serialportlink.h"

#include "core/systemerror.h"

#include <QLoggingCategory>

#include <cerrno>

Q_LOGGING_CATEGORY(lcSerial, "dtu.link.serial")

SerialPortLink::SerialPortLink(QObject *parent) : QObject(parent), port_(this)
{
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPortLink::onError);
    connect(&port_, &QIODevice::readyRead, this, &SerialPortLink::bytesArrived);
}

bool SerialPortLink::open(const SerialSettings &settings)
{
    if (port_.isOpen())
        port_.close();
    rate_ = ChooseRate(settings.baudText);
    format_ = ApplyFormatCode(settings.formatText, format_);

    port_.setPortName(settings.deviceName);
    port_.setBaudRate(rate_.rate);
    port_.setDataBits(format_.dataBits);
    port_.setParity(format_.parity);
    port_.setStopBits(format_.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    port_.setReadBufferSize(0);
    failure_.clear();
    permissionDenied_ = false;
    if (!port_.open(QIODevice::ReadWrite)) {
        qCInfo(lcSerial) << "cannot open" << settings.deviceName << port_.errorString();
        noteFailure();
        return false;
    }
    return true;
}

void SerialPortLink::noteFailure()
{
    const int code = SystemErrorCode(port_.errorString());
    permissionDenied_ = code == EACCES || code == EPERM;
    // A missing device (ENOENT) is no missing file to the person, and a port another program
    // holds (its lock file) is busy, whatever words Qt chose for it.
    const bool unavailable = port_.error() == QSerialPort::DeviceNotFoundError ||
                             (port_.error() == QSerialPort::PermissionError && !permissionDenied_);
    failure_ = unavailable ? DeviceUnavailableText : code ? SystemErrorText(code) : port_.errorString();
}

void SerialPortLink::close()
{
    if (port_.isOpen())
        port_.close();
}

bool SerialPortLink::isOpen() const
{
    return port_.isOpen();
}

void SerialPortLink::write(const QByteArray &bytes)
{
    if (!port_.isOpen() || bytes.isEmpty())
        return;
    port_.write(bytes);
    port_.flush();
}

QByteArray SerialPortLink::takeAvailable()
{
    if (!port_.isOpen())
        return {};
    return port_.readAll();
}

void SerialPortLink::onError(QSerialPort::SerialPortError error)
{
    // When the other side goes away Qt reports ReadError (or ResourceError) again and again
    // while the port still counts as open: close it once and say so.
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    if (!port_.isOpen())
        return;
    // errorString() may still hold an older, unrelated text here; the error code is what happened.
    qCWarning(lcSerial) << "port lost:" << port_.portName() << error;
    port_.close();
    port_.clearError();
    Q_EMIT lost();
}
