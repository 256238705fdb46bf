#include "core/systemerror.h"

#include <QCoreApplication>
#include <cerrno>
#include <utility>

namespace
{

// The errors a file, a serial device or a connection meets in practice.
const std::pair<int, const char *> Reasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("SystemError", "文件不存在")},
    {EACCES, QT_TRANSLATE_NOOP("SystemError", "没有权限")},
    {EPERM, QT_TRANSLATE_NOOP("SystemError", "操作不被允许")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemError", "这是一个文件夹")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemError", "路径中有一部分不是文件夹")},
    {EEXIST, QT_TRANSLATE_NOOP("SystemError", "文件已存在")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("SystemError", "文件名过长")},
    {ELOOP, QT_TRANSLATE_NOOP("SystemError", "符号链接层数过多")},
    {EROFS, QT_TRANSLATE_NOOP("SystemError", "文件系统只读")},
    {ENOSPC, QT_TRANSLATE_NOOP("SystemError", "磁盘空间不足")},
    {EDQUOT, QT_TRANSLATE_NOOP("SystemError", "超出磁盘配额")},
    {EFBIG, QT_TRANSLATE_NOOP("SystemError", "文件过大")},
    {EMFILE, QT_TRANSLATE_NOOP("SystemError", "打开的文件过多")},
    {ENFILE, QT_TRANSLATE_NOOP("SystemError", "打开的文件过多")},
    {ENOMEM, QT_TRANSLATE_NOOP("SystemError", "内存不足")},
    {EIO, QT_TRANSLATE_NOOP("SystemError", "输入输出错误")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemError", "设备已被占用")},
    // No device behind the name (an adapter's node without its driver, a port without a UART).
    {ENODEV, QT_TRANSLATE_NOOP("SystemError", "设备不存在")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemError", "设备不存在")},
    // Setting up a serial port on a regular file, a FIFO or /dev/null.
    {ENOTTY, QT_TRANSLATE_NOOP("SystemError", "不是串口设备")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemError", "资源暂时不可用")},
    {ECONNREFUSED, QT_TRANSLATE_NOOP("SystemError", "连接被拒绝")},
    {ECONNRESET, QT_TRANSLATE_NOOP("SystemError", "连接被对方重置")},
    {ECONNABORTED, QT_TRANSLATE_NOOP("SystemError", "连接已中止")},
    {EPIPE, QT_TRANSLATE_NOOP("SystemError", "连接已断开")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("SystemError", "连接超时")},
    {EHOSTUNREACH, QT_TRANSLATE_NOOP("SystemError", "无法到达主机")},
    {ENETUNREACH, QT_TRANSLATE_NOOP("SystemError", "网络不可达")},
    {ENETDOWN, QT_TRANSLATE_NOOP("SystemError", "网络已断开")},
    {EADDRINUSE, QT_TRANSLATE_NOOP("SystemError", "地址已被占用")},
    {EADDRNOTAVAIL, QT_TRANSLATE_NOOP("SystemError", "地址不可用")},
};

} // namespace

const TranslatableText DeviceMissingText{"SystemError", QT_TRANSLATE_NOOP("SystemError", "设备不存在")};
const TranslatableText DeviceBusyText{"SystemError", QT_TRANSLATE_NOOP("SystemError", "设备已被占用")};

QString SystemErrorText(int code)
{
    for (const auto &[known, text] : Reasons) {
        if (known == code)
            return QCoreApplication::translate("SystemError", text);
    }
    return QCoreApplication::translate("SystemError", "系统错误（错误码 %1）").arg(code);
}

int SystemErrorCode(const QString &qtErrorText)
{
    if (qtErrorText.isEmpty())
        return 0;
    // qt_error_string is how Qt turns a code into the text it reports, in the running locale.
    for (const auto &reason : Reasons) {
        if (qt_error_string(reason.first) == qtErrorText)
            return reason.first;
    }
    return 0;
}

QString SystemErrorReason(const QString &qtErrorText)
{
    const int code = SystemErrorCode(qtErrorText);
    return code ? SystemErrorText(code) : qtErrorText;
}
