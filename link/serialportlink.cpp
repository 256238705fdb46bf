#include "link/serialportlink.h"

#include "core/systemerror.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    permissionHint_.clear();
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
    const bool denied = code == EACCES || code == EPERM;
    if (denied)
        permissionHint_ = SerialPermissionHint(SerialDevicePath(port_.portName()));
    // A missing device (ENOENT) is no missing file to the person. Qt calls a port another
    // program holds (EBUSY, or its lock file) a permission error: it is busy.
    if (port_.error() == QSerialPort::DeviceNotFoundError)
        failure_ = DeviceMissingText;
    else if (port_.error() == QSerialPort::PermissionError && !denied)
        failure_ = DeviceBusyText;
    else
        failure_ = code ? SystemErrorText(code) : port_.errorString();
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

namespace
{
bool inGroup(gid_t group)
{
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}
} // namespace

QString SerialDevicePath(const QString &portName)
{
    const bool path = portName.startsWith(QLatin1Char('/')) || portName.startsWith(QLatin1String("./")) ||
                      portName.startsWith(QLatin1String("../"));
    return path ? portName : QStringLiteral("/dev/") + portName;
}

QString SerialPermissionHint(const QString &devicePath)
{
    const QString askAdministrator =
        QCoreApplication::translate("SerialPortLink", "请让管理员修改该设备的属组或权限（例如用 udev 规则）");
    struct stat device {
    };
    //: %1 the device's path, %2 what to do.
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0)
        return QCoreApplication::translate("SerialPortLink", "当前用户无权访问该串口 %1：%2")
            .arg(devicePath, askAdministrator);

    const QFileInfo names(devicePath);
    const QString owner = names.owner().isEmpty() ? QString::number(device.st_uid) : names.owner();
    const QString group = names.group().isEmpty() ? QString::number(device.st_gid) : names.group();
    const QString mode = QStringLiteral("%1").arg(device.st_mode & 07777, 4, 8, QLatin1Char('0'));
    // The root group is no group to join a technician to, and a user in the group already was
    // refused for another reason.
    const bool groupMayUse = (device.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) &&
                             device.st_gid != 0 && !inGroup(device.st_gid);
    const QString advice =
        groupMayUse
            ? QCoreApplication::translate("SerialPortLink", "请将用户加入 %1 组，然后重新登录").arg(group)
            : askAdministrator;
    //: %1 the device's path, %2 its owner, %3 its group, %4 its mode in octal, %5 what to do.
    return QCoreApplication::translate("SerialPortLink",
                                       "当前用户无权访问该串口 %1（属主 %2，属组 %3，权限 %4）：%5")
        .arg(devicePath, owner, group, mode, advice);
}
