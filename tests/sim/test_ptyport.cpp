// The simulator's pseudo-terminal as serial programs meet it.

#include "sim/ptyport.h"

#include <QTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
// Whether the terminal is held exclusively (TIOCEXCL), read through a descriptor of its own.
bool exclusive(const QString &path)
{
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    int flag = 0;
    const bool read = fd >= 0 && ::ioctl(fd, TIOCGEXCL, &flag) == 0;
    if (fd >= 0)
        ::close(fd);
    return read && flag != 0;
}
} // namespace

class TestPtyPort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A client that took the port exclusively and went without lifting it (killed): the next
    // client, who may not be root, can open the port again.
    void aClientThatWentLeavesThePortFree()
    {
        PtyPort pty;
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
        const int client = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(client >= 0);
        QCOMPARE(::ioctl(client, TIOCEXCL), 0);
        QVERIFY(exclusive(pty.slavePath()));
        ::close(client); // as the kernel closes a killed program's descriptors
        QTRY_VERIFY(!exclusive(pty.slavePath()));
    }
};

QTEST_GUILESS_MAIN(TestPtyPort)
#include "test_ptyport.moc"
