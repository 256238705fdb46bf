#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal standing in for a device on a serial cable: the link opens the slave
// path, the test plays the device on the master side.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        char name[256] = {};
        int slave = -1;
        if (openpty(&master_, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave); // the link opens its own
        slavePath_ = QString::fromLocal8Bit(name);
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal() { closeMaster(); }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return master_ >= 0 && !slavePath_.isEmpty(); }
    QString slavePath() const { return slavePath_; }

    void send(const QByteArray &bytes) const
    {
        const ssize_t written = ::write(master_, bytes.constData(), size_t(bytes.size()));
        Q_UNUSED(written);
    }
    // Whatever the link has written so far.
    QByteArray receive()
    {
        char chunk[512];
        ssize_t n;
        while (master_ >= 0 && (n = ::read(master_, chunk, sizeof chunk)) > 0)
            received_.append(chunk, qsizetype(n));
        return received_;
    }
    void closeMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }
    int masterFd() const { return master_; }

    // The line settings the slave side has now (read through a second descriptor).
    bool slaveSettings(termios *settings) const
    {
        const int fd = ::open(slavePath_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const bool ok = tcgetattr(fd, settings) == 0;
        ::close(fd);
        return ok;
    }

private:
    int master_ = -1;
    QString slavePath_;
    QByteArray received_;
};
