#include "core/systemerror.h"

#include <cerrno>
#include <utility>

namespace
{

// The errors a file, a serial device or a connection meets in practice.
const std::pair<int, const char16_t *> Reasons[] = {
    {ENOENT, u"文件不存在"},
    {EACCES, u"没有权限"},
    {EPERM, u"操作不被允许"},
    {EISDIR, u"这是一个文件夹"},
    {ENOTDIR, u"路径中有一部分不是文件夹"},
    {EEXIST, u"文件已存在"},
    {ENAMETOOLONG, u"文件名过长"},
    {ELOOP, u"符号链接层数过多"},
    {EROFS, u"文件系统只读"},
    {ENOSPC, u"磁盘空间不足"},
    {EDQUOT, u"超出磁盘配额"},
    {EFBIG, u"文件过大"},
    {EMFILE, u"打开的文件过多"},
    {ENFILE, u"打开的文件过多"},
    {ENOMEM, u"内存不足"},
    {EIO, u"输入输出错误"},
    {EBUSY, u"设备已被占用"},
    // No device behind the name (an adapter's node without its driver, a port without a UART).
    {ENODEV, u"设备不存在"},
    {ENXIO, u"设备不存在"},
    // Setting up a serial port on a regular file, a FIFO or /dev/null.
    {ENOTTY, u"不是串口设备"},
    {EAGAIN, u"资源暂时不可用"},
    {ECONNREFUSED, u"连接被拒绝"},
    {ECONNRESET, u"连接被对方重置"},
    {ECONNABORTED, u"连接已中止"},
    {EPIPE, u"连接已断开"},
    {ETIMEDOUT, u"连接超时"},
    {EHOSTUNREACH, u"无法到达主机"},
    {ENETUNREACH, u"网络不可达"},
    {ENETDOWN, u"网络已断开"},
    {EADDRINUSE, u"地址已被占用"},
    {EADDRNOTAVAIL, u"地址不可用"},
};

} // namespace

QString SystemErrorText(int code)
{
    for (const auto &[known, text] : Reasons) {
        if (known == code)
            return QString::fromUtf16(text);
    }
    return QStringLiteral("系统错误（错误码 %1）").arg(code);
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
