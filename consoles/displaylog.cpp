#include "consoles/displaylog.h"

#include "core/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
QString NotRegularFileText()
{
    return QCoreApplication::translate("DisplayLog", "不是普通文件");
}
} // namespace

WholeFileWrite SaveDisplayText(const QString &path, const QString &text)
{
    return WriteWholeFile(path, text.toUtf8());
}

QString DisplayNotSavedText(const QString &path, const QString &reason)
{
    //: %1 the file's path, %2 the reason.
    return QCoreApplication::translate("DisplayLog", "日志没有保存：%1\n%2").arg(path, reason);
}

QString StampedLine(const QDateTime &when, const QString &line)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QLatin1Char(' ') + line;
}

AppendingLog::AppendingLog(QObject *parent) : QObject(parent) {}

AppendingLog::~AppendingLog()
{
    Stop();
}

bool AppendingLog::Start(const QString &path, QString *reason)
{
    Stop();
    auto refuse = [&](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(SystemErrorText(ENOENT));
    if (path.contains(QChar::ReplacementCharacter))
        return refuse(NotUtf8NameText());
    const QByteArray name = QFile::encodeName(path);
    // Only a regular file, or a name not taken yet: a device is never opened (opening a serial
    // port may already change its lines), nor a FIFO.
    struct stat info = {};
    if (::stat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return refuse(S_ISDIR(info.st_mode) ? SystemErrorText(EISDIR) : NotRegularFileText());
    // O_NONBLOCK: should a FIFO take the name meanwhile, opening it does not wait for a reader.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0)
        return refuse(SystemErrorText(errno));
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refuse(NotRegularFileText());
    }
    // Writes to a regular file do not block; the flag is dropped all the same.
    ::fcntl(fd, F_SETFL, O_APPEND);
    fd_ = fd;
    path_ = path;
    if (reason)
        reason->clear();
    return true;
}

void AppendingLog::Stop()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void AppendingLog::Append(const QString &text)
{
    if (fd_ < 0)
        return;
    const QDateTime when = now();
    QByteArray bytes;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        bytes += StampedLine(when, line.toString()).toUtf8() + '\n';
    }
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, at, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const QString reason = SystemErrorText(written < 0 ? errno : ENOSPC);
            Stop();
            Q_EMIT stopped(path_, reason);
            return;
        }
        at += written;
        left -= written;
    }
}
