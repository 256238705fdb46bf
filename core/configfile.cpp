#include "core/configfile.h"

#include "core/filedescriptor.h"
#include "core/gbk.h"
#include "core/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

QString systemError()
{
    return SystemErrorText(errno);
}

QString tooLarge(qint64 maxBytes)
{
    return QCoreApplication::translate("ConfigFile", "文件超过 %1 MiB，不是参数或脚本文件")
        .arg(maxBytes / (1024 * 1024));
}

} // namespace

std::optional<QByteArray> ReadConfigFile(const QString &path, QString *error, qint64 maxBytes)
{
    // Non-blocking, so a FIFO without a writer cannot hold open(); the type is checked on the
    // descriptor itself, so nothing can be swapped in between the check and the read.
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        *error = systemError();
        return std::nullopt;
    }
    struct stat info {
    };
    if (::fstat(file.get(), &info) != 0) {
        *error = systemError();
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        *error = QCoreApplication::translate("ConfigFile", "不是普通文件");
        return std::nullopt;
    }
    if (info.st_size > maxBytes) {
        *error = tooLarge(maxBytes);
        return std::nullopt;
    }

    // The size may still change while the file is read; the bound holds for what is read.
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemError();
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        if (bytes.size() + n > maxBytes) {
            *error = tooLarge(maxBytes);
            return std::nullopt;
        }
        bytes.append(chunk, qsizetype(n));
    }
}

QString DecodeConfigText(const QByteArray &bytes)
{
    static const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(bytes.mid(utf8Bom.size()));
    return fromGbk(bytes);
}
