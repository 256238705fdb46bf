#include "sim/ptyport.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyPort::PtyPort(QObject *parent) : QObject(parent) {}

PtyPort::~PtyPort()
{
    if (closeWatch_ >= 0)
        ::close(closeWatch_);
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool PtyPort::open(QString *error)
{
    auto fail = [error](const char *what) {
        *error =
            QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return fail("posix_openpt");
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        return fail("grantpt/unlockpt");
    const char *name = ::ptsname(master_);
    if (!name)
        return fail("ptsname");
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0)
        return fail("open slave");
    termios raw{};
    if (::tcgetattr(slave_, &raw) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&raw);
    if (::tcsetattr(slave_, TCSANOW, &raw) != 0)
        return fail("tcsetattr");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);

    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PtyPort::readMaster);
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PtyPort::writePending);
    watchClientCloses(name);
    return true;
}

// A serial program opens the slave exclusively (TIOCEXCL) and lifts that when it closes it.
// One that is killed never lifts it, and since the slave stays open here the terminal keeps
// the flag: every later open by a user who is not root would fail with "Device or resource
// busy" until dtusim restarts. So the flag is lifted whenever a client closes the slave,
// whichever way it went. Without inotify the flag stays as the client left it.
void PtyPort::watchClientCloses(const char *slaveName)
{
    closeWatch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (closeWatch_ < 0)
        return;
    if (::inotify_add_watch(closeWatch_, slaveName, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        ::close(closeWatch_);
        closeWatch_ = -1;
        return;
    }
    auto *notifier = new QSocketNotifier(closeWatch_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char events[4096];
        while (::read(closeWatch_, events, sizeof events) > 0) {
        }
        ::ioctl(slave_, TIOCNXCL);
    });
}

void PtyPort::readMaster()
{
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0)
        Q_EMIT received(QByteArray(buffer, n));
}

void PtyPort::write(const QByteArray &bytes)
{
    if (master_ < 0)
        return;
    pending_.append(bytes);
    if (pending_.size() > MaxPending)
        pending_ = pending_.right(MaxPending);
    writePending();
}

void PtyPort::writePending()
{
    while (!pending_.isEmpty()) {
        const ssize_t n = ::write(master_, pending_.constData(), size_t(pending_.size()));
        if (n <= 0)
            break;
        pending_.remove(0, n);
    }
    writeNotifier_->setEnabled(!pending_.isEmpty());
}
