#include "link/serialportlink.h"
#include "pseudoterminal.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

class TestSerialPortLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bytesTravelBothWays_data()
    {
        QTest::addColumn<QString>("baud");
        QTest::addColumn<bool>("custom");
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
        QVERIFY2(link.open({pty.slavePath(), baud, "8N1"}), qPrintable(link.errorText()));
        QVERIFY(link.isOpen() && link.serialOpen() && !link.tcpConnected());
        QCOMPARE(link.rate().rate, baud.toInt());
        QCOMPARE(link.rate().kind == RateKind::Custom, custom);

        const QByteArray frame = QByteArray::fromHex("AA550004E00E00F2");
        link.write(frame);
        QTRY_COMPARE(pty.receive(), frame);

        const QByteArray reply = QByteArray::fromHex("AA55000400F000F4") + QByteArray("\0\r\n\x11\x13", 5);
        pty.send(reply);
        QByteArray got;
        QTRY_VERIFY((got += link.takeAvailable()).size() >= reply.size());
        QCOMPARE(got, reply);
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
        termios tio{};
        QVERIFY(pty.slaveSettings(&tio));
        QVERIFY(tio.c_cflag & CSTOPB);
        QVERIFY(!(tio.c_cflag & CRTSCTS));
        QVERIFY(!(tio.c_iflag & (IXON | IXOFF)));

        link.close();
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
        QVERIFY(!link.open({"/dev/dtuconf-no-such-device", "57600", "8N1"}));
        QVERIFY(!link.isOpen());
        QVERIFY(!link.errorText().isEmpty());
        link.write("dropped");
        QCOMPARE(link.takeAvailable(), QByteArray());
        QCOMPARE(lost.count(), 0);
    }

    // When the device goes away the port must end up closed, reported once, without the
    // flood of read errors Qt would otherwise keep raising.
    void vanishingDeviceClosesThePortOnce()
    {
        PseudoTerminal pty;
        QVERIFY(pty.isValid());
        SerialPortLink link;
        QVERIFY(link.open({pty.slavePath(), "57600", "8N1"}));
        auto *port = link.findChild<QSerialPort *>();
        QVERIFY(port);
        QSignalSpy errors(port, &QSerialPort::errorOccurred);
        QSignalSpy lost(&link, &SerialPortLink::lost);

        pty.send("last words");
        QByteArray got;
        QTRY_COMPARE(got += link.takeAvailable(), QByteArray("last words"));
        pty.closeMaster();

        QTRY_COMPARE(lost.count(), 1);
        QVERIFY(!link.isOpen());
        QTest::qWait(300);
        QCOMPARE(lost.count(), 1);
        QVERIFY2(errors.count() <= 3, qPrintable(QString::number(errors.count())));
        link.write("into the void");
        QCOMPARE(link.takeAvailable(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestSerialPortLink)
#include "test_serialportlink.moc"
