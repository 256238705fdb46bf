#include "core/wholefile.h"

#include "core/configfile.h"
#include "core/filedescriptor.h"
#include "core/systemerror.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Writes data from the file's start; a short write is followed by another, which fails with
// the reason. *written counts the bytes that made it.
bool writeAll(int fd, const QByteArray &data, qsizetype *written, int *error)
{
    for (*written = 0; *written < data.size();) {
        const ssize_t n =
            ::pwrite(fd, data.constData() + *written, size_t(data.size() - *written), off_t(*written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        *written += n;
    }
    return true;
}

bool cutAndSync(int fd, qsizetype size, int *error)
{
    if (::ftruncate(fd, off_t(size)) != 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        *error = errno;
        return false;
    }
    return true;
}

// Makes a new file hold exactly data, on the disk.
bool fill(int fd, const QByteArray &data, int *error)
{
    qsizetype written = 0;
    return writeAll(fd, data, &written, error) && cutAndSync(fd, data.size(), error);
}

std::optional<QByteArray> readAll(int fd, qint64 size, int *error)
{
    if (size > MaxConfigFileBytes) {
        *error = EFBIG;
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            return std::nullopt;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

WholeFileWrite failed(WholeFileWrite result, const QString &reason)
{
    result.ok = false;
    result.error = reason;
    return result;
}

// The folder that holds target, as a path.
QByteArray folderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : target.left(std::max<qsizetype>(slash, 1));
}

// The new file beside the target: hidden, named after it, opened by us alone.
int makeTemporary(const QByteArray &target, bool replacing, QByteArray *tempPath)
{
    const QByteArray folder = folderOf(target);
    // Room for the suffix within a name's 255 bytes.
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1).left(200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempPath = folder + "/." + base + "." +
                    QByteArray::number(QRandomGenerator::global()->bounded(1u << 30), 36);
        // A file being replaced starts private and gets its mode before the first byte; a new
        // one gets what the umask leaves of rw-rw-rw-, as any new file of the user.
        const int fd =
            ::open(tempPath->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The replaced file's owner and group where we may set them (root may, a user may pass a file
// to a group of their own), then its mode (setting the owner clears set-user-id bits).
bool carryOver(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The old file overwritten, its old bytes kept in memory and put back should a write fail.
WholeFileWrite writeInPlace(const QByteArray &name, const QByteArray &bytes, WholeFileWrite result)
{
    result.inPlace = true;
    FileDescriptor file(::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {
    };
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0)
        return failed(result, SystemErrorText(errno));
    if (!S_ISREG(info.st_mode))
        return failed(result, QCoreApplication::translate("WholeFile", "不是普通文件"));
    int error = 0;
    const std::optional<QByteArray> old = readAll(file.get(), info.st_size, &error);
    if (!old)
        return failed(result, SystemErrorText(error));
    // Should a write fail, the bytes overwritten so far are put back and the file cut to its
    // old length: that needs no room the old file did not have (and passes no size limit it
    // passed), where writing it whole again might not.
    qsizetype written = 0;
    const bool allWritten = writeAll(file.get(), bytes, &written, &error);
    if (allWritten && cutAndSync(file.get(), bytes.size(), &error)) {
        if (!file.close())
            return failed(result, SystemErrorText(errno));
        result.ok = true;
        return result;
    }
    // Once cut, the file may have lost its old end too.
    const qsizetype changed = allWritten ? old->size() : std::min(written, old->size());
    qsizetype restored = 0;
    int restoreError = 0;
    if (!writeAll(file.get(), old->left(changed), &restored, &restoreError) ||
        !cutAndSync(file.get(), old->size(), &restoreError))
        return failed(result, QCoreApplication::translate("WholeFile", "%1；原有内容也未能恢复（%2）")
                                  .arg(SystemErrorText(error), SystemErrorText(restoreError)));
    return failed(result, SystemErrorText(error));
}

// Where the bytes for a path go, and why they may not, before anything is written.
struct Target {
    QString written;        // the path, or the file a symbolic link there names
    QByteArray name;        // written, encoded
    bool replacing = false; // a file has the name: info is its
    struct stat info {
    };
    QString refusal; // why nothing may be written there; empty when it may
};

Target findTarget(const QString &path)
{
    Target target;
    target.written = path;
    const auto refused = [&target](const QString &reason) {
        target.refusal = reason;
        return target;
    };
    if (path.isEmpty())
        return refused(SystemErrorText(ENOENT));
    if (path.contains(QChar::ReplacementCharacter))
        return refused(NotUtf8NameText());

    // A symbolic link keeps pointing where it did: the file it names is the one replaced.
    target.name = QFile::encodeName(path);
    if (::lstat(target.name.constData(), &target.info) == 0 && S_ISLNK(target.info.st_mode)) {
        char *named = ::realpath(target.name.constData(), nullptr);
        if (!named)
            return refused(errno == ENOENT
                               ? QCoreApplication::translate("WholeFile", "符号链接指向的文件不存在")
                               : SystemErrorText(errno));
        target.name = named;
        std::free(named);
        target.written = QFile::decodeName(target.name);
    }

    // The rename replaces whatever has the name, as root even a device node (a save chosen
    // onto the serial port's path): only a regular file, or a name not taken yet, is written.
    target.replacing = ::stat(target.name.constData(), &target.info) == 0;
    if (!target.replacing && errno != ENOENT)
        return refused(SystemErrorText(errno));
    if (target.replacing && !S_ISREG(target.info.st_mode))
        return refused(QCoreApplication::translate("WholeFile", "不是普通文件"));
    if (target.replacing && ::access(target.name.constData(), W_OK) != 0)
        return refused(SystemErrorText(errno));
    return target;
}

} // namespace

WholeFileWrite WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    const Target target = findTarget(path);
    WholeFileWrite result;
    result.written = target.written;
    if (!target.refusal.isEmpty())
        return failed(result, target.refusal);
    const QByteArray &name = target.name;
    const bool replacing = target.replacing;
    const struct stat &info = target.info;

    QByteArray tempPath;
    FileDescriptor temp(makeTemporary(name, replacing, &tempPath));
    if (temp.get() < 0) {
        if (replacing)
            return writeInPlace(name, bytes, result);
        return failed(result, SystemErrorText(errno));
    }
    int error = 0;
    bool done = true;
    if (replacing && !carryOver(temp.get(), info)) {
        error = errno;
        done = false;
    }
    done = done && fill(temp.get(), bytes, &error);
    if (done && !temp.close()) {
        error = errno;
        done = false;
    }
    if (done && ::rename(tempPath.constData(), name.constData()) != 0) {
        error = errno;
        done = false;
    }
    if (!done) {
        ::unlink(tempPath.constData());
        return failed(result, SystemErrorText(error));
    }
    result.ok = true;
    return result;
}

QString NotUtf8NameText()
{
    return QCoreApplication::translate("WholeFile", "文件名中有不是UTF-8的字节，请换一个文件名");
}

bool CanWriteWholeFile(const QString &path, QString *reason)
{
    const Target target = findTarget(path);
    QString refusal = target.refusal;
    // A new file is made in the folder; a file that is there may be overwritten in place.
    if (refusal.isEmpty() && !target.replacing &&
        ::access(folderOf(target.name).constData(), W_OK | X_OK) != 0)
        refusal = SystemErrorText(errno);
    if (reason)
        *reason = refusal;
    return refusal.isEmpty();
}

bool IsSameFile(const QString &a, const QString &b)
{
    struct stat first {
    }, second{};
    return !a.isEmpty() && !b.isEmpty() && ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
