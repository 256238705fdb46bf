/*
 * Tests SerialPortLink against a pseudo-terminal: opening with a baud text and format code, moving
 * bytes both ways, reading the line settings back, failing to open with a Chinese reason and a
 * permission hint, and closing once when the device goes away. Bytes arrive asynchronously, so the
 * QTRY_ checks spin the event loop until they appear. The permission test must run as root. It
 * gives the slave node a group and mode, then opens it as nobody inside an ActingAsNobody scope.
 */
#include "link/serialportlink.h"
#include "pseudoterminal.h"
#include "support/actingasnobody.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Looks the group up with getgrnam; gid_t(-1) stands for no such group, and the caller skips on
// it.
gid_t groupId(const char *name)
{
    const group *found = getgrnam(name);
    return found ? found->gr_gid : gid_t(-1);
}
} // namespace

class TestSerialPortLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bytesTravelBothWays_data()
    {
        QTest::addColumn<QString>("baud");
        QTest::addColumn<bool>("custom");
        // 57600 is a standard rate; 76800 must come back as Custom and go through the non-standard
        // rate path.
        QTest::newRow("standard 57600") << "57600" << false;
        QTest::newRow("custom 76800") << "76800" << true;
    }
    void bytesTravelBothWays()
    {
        QFETCH(QString, baud);
        QFETCH(bool, custom);
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        SerialPortLink link;
        // On failure the message shows the link's own error text.
        QVERIFY2(link.open({pty.slavePath(), baud, "8N1"}), qPrintable(link.errorText()));
        QVERIFY(link.isOpen() && link.serialOpen() && !link.tcpConnected());
        QCOMPARE(link.rate().rate, baud.toInt());
        QCOMPARE(link.rate().kind == RateKind::Custom, custom);

        const QByteArray frame = QByteArray::fromHex("AA550004E00E00F2");
        link.write(frame);
        QTRY_COMPARE(pty.receive(), frame);

        // The tail carries NUL, CR, LF, XON and XOFF, to check that the line passes them
        // untranslated. The length 5 is given because the literal starts with NUL, which would end
        // a C string.
        const QByteArray reply = QByteArray::fromHex("AA55000400F000F4") + QByteArray("\0\r\n\x11\x13", 5);
        pty.send(reply);
        QByteArray got;
        // The reply may come in several reads, so reads are appended until at least the whole
        // reply is in hand.
        QTRY_VERIFY((got += link.takeAvailable()).size() >= reply.size());
        QCOMPARE(got, reply);
        // takeAvailable drains what it returns, so a second call finds nothing.
        QCOMPARE(link.takeAvailable(), QByteArray());

        link.close();
        QVERIFY(!link.isOpen());
        QCOMPARE(link.takeAvailable(), QByteArray());
    }

    // A pseudo-terminal always reports 8 data bits and no parity, so only the stop bits and the
    // handshake can be read back from the line itself.
    void formatReachesTheLineAndUnknownCharactersKeepIt()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        SerialPortLink link;
        QVERIFY(link.open({pty.slavePath(), "9600", "7E2"}));
        QCOMPARE(link.format(),
                 (SerialFormat{QSerialPort::Data7, QSerialPort::EvenParity, QSerialPort::TwoStop}));
        // The settings are read from the slave side, where the link applied them.
        termios tio{};
        QVERIFY(pty.slaveSettings(&tio));
        QVERIFY(tio.c_cflag & CSTOPB);
        QVERIFY(!(tio.c_cflag & CRTSCTS));
        QVERIFY(!(tio.c_iflag & (IXON | IXOFF)));

        link.close();
        // X is no parity letter, so the Even parity from the previous open is kept while the data
        // and stop bits change.
        QVERIFY(link.open({pty.slavePath(), "9600", "8X1"}));
        QCOMPARE(link.format(),
                 (SerialFormat{QSerialPort::Data8, QSerialPort::EvenParity, QSerialPort::OneStop}));
        QVERIFY(pty.slaveSettings(&tio));
        QVERIFY(!(tio.c_cflag & CSTOPB));
    }

    void missingDeviceFailsQuietly()
    {
        SerialPortLink link;
        QSignalSpy lost(&link, &SerialPortLink::lost);
        // A device that never opened emits no lost signal, and writes to it go nowhere.
        QVERIFY(!link.open({"/dev/dtuconf-no-such-device", "57600", "8N1"}));
        QVERIFY(!link.isOpen());
        QVERIFY(!link.errorText().isEmpty());
        link.write("dropped");
        QCOMPARE(link.takeAvailable(), QByteArray());
        QCOMPARE(lost.count(), 0);
    }

    // Why an opening failed, as the person reads it.
    void failuresReadInChinese()
    {
        SerialPortLink missing;
        QVERIFY(!missing.open({"/dev/dtuconf-no-such-device", "57600", "8N1"}));
        QCOMPARE(missing.errorText(), QString("设备不存在"));
        QVERIFY(missing.permissionHint().isEmpty());

        // Another program holding the port is not a missing device.
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        SerialPortLink holder;
        QVERIFY(holder.open({pty.slavePath(), "57600", "8N1"}));
        SerialPortLink second;
        // While the first link holds the slave, a second open of the same path fails as occupied.
        QVERIFY(!second.open({pty.slavePath(), "57600", "8N1"}));
        QCOMPARE(second.errorText(), QString("设备已被占用"));
        QVERIFY(second.permissionHint().isEmpty());

        QTemporaryDir dir;
        // An ordinary file with a tty-like name opens at file level but is rejected as not a
        // serial device.
        QFile plain(dir.filePath("ttyFILE"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        SerialPortLink notSerial;
        QVERIFY(!notSerial.open({plain.fileName(), "57600", "8N1"}));
        QCOMPARE(notSerial.errorText(), QString("不是串口设备"));
    }

    // The hint names the device's owner, group and mode; joining the group is advised only
    // where the group may read and write the device.
    void aDeviceTheUserMayNotOpenNamesItsOwnerGroupAndMode_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("advice");
        const QString administrator = "请让管理员修改该设备的属组或权限（例如用 udev 规则）";
        // Joining the group is advised only for 0660, where the group may read and write; 0620
        // gives the group write only and 0600 gives it nothing.
        QTest::newRow("root's alone") << "root" << 0600 << administrator;
        QTest::newRow("a USB adapter") << "dialout" << 0660 << "请将用户加入 dialout 组，然后重新登录";
        QTest::newRow("dialout may not read") << "dialout" << 0620 << administrator;
        QTest::newRow("a pseudo-terminal") << "tty" << 0620 << administrator;
    }
    void aDeviceTheUserMayNotOpenNamesItsOwnerGroupAndMode()
    {
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(QString, advice);
        if (geteuid() != 0)
            QSKIP("needs root, to act as a user without the permission");
        const gid_t gid = groupId(qPrintable(group));
        if (gid == gid_t(-1))
            QSKIP("the group does not exist here");
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        const QByteArray node = QFile::encodeName(pty.slavePath());
        // The node becomes owned by root and the row's group, so the hint's owner is always root.
        QVERIFY(::chown(node.constData(), 0, gid) == 0);
        QVERIFY(::chmod(node.constData(), mode_t(mode)) == 0);

        SerialPortLink link;
        {
            // Only the open runs inside the nobody scope; the checks come after it ends.
            const ActingAsNobody nobody;
            QVERIFY(nobody.acting());
            QVERIFY(!link.open({pty.slavePath(), "57600", "8N1"}));
        }
        QCOMPARE(link.errorText(), QString("没有权限"));
        // The mode is printed in octal, four digits with leading zeros, e.g. 0660 as "0660" and
        // 0620 as "0620".
        QCOMPARE(link.permissionHint(),
                 QStringLiteral("当前用户无权访问该串口 %1（属主 root，属组 %2，权限 %3）：%4")
                     .arg(pty.slavePath(), group)
                     .arg(mode, 4, 8, QLatin1Char('0'))
                     .arg(advice));
    }

    void devicePaths()
    {
        // A bare name gets /dev/ in front; anything with a slash, even "./tty", is kept as given.
        QCOMPARE(SerialDevicePath("ttyUSB0"), QString("/dev/ttyUSB0"));
        QCOMPARE(SerialDevicePath("/dev/serial/by-id/usb-1a86"), QString("/dev/serial/by-id/usb-1a86"));
        QCOMPARE(SerialDevicePath("./tty"), QString("./tty"));
    }

    // When the device goes away the port must end up closed, reported once, without the
    // flood of read errors Qt would otherwise keep raising.
    void vanishingDeviceClosesThePortOnce()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        SerialPortLink link;
        QVERIFY(link.open({pty.slavePath(), "57600", "8N1"}));
        // The QSerialPort is the link's child, so the test can count the errors it raises.
        auto *port = link.findChild<QSerialPort *>();
        QVERIFY(port);
        QSignalSpy errors(port, &QSerialPort::errorOccurred);
        QSignalSpy lost(&link, &SerialPortLink::lost);

        pty.send("last words");
        QByteArray got;
        QTRY_COMPARE(got += link.takeAvailable(), QByteArray("last words"));
        // Closing the master side makes the slave device vanish under the link.
        pty.closeMaster();

        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());
        // Waiting 300 ms gives any second lost signal time to arrive before the count is checked
        // again.
        QTest::qWait(300);
        QCOMPARE(lost.count(), 1);
        // A few errors are tolerated (three at most); more would mean the flood the link must
        // stop.
        QVERIFY2(errors.count() <= 3, qPrintable(QString::number(errors.count())));
        link.write("into the void");
        QCOMPARE(link.takeAvailable(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestSerialPortLink)
#include "test_serialportlink.moc"
