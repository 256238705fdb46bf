/*
 * Tests TcpMaintenanceLink against a loopback QTcpServer standing in for the device. After
 * connecting, the link sends the password first and then the written traffic. State labels, device
 * closing and refused connections are checked, and SocketErrorText's Chinese reasons, including
 * the fallback for unlisted errors. TcpRig's spies take the link's address, so they are declared
 * after the link and are built once it exists.
 */
#include "link/tcpmaintenancelink.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// The link and a loopback server standing in for the device, with the link's signals recorded.
struct TcpRig {
    QTcpServer server;
    TcpMaintenanceLink link;
    // Records every stateChanged emission; labels() turns them into display texts.
    QSignalSpy label{&link, &TcpMaintenanceLink::stateChanged};
    QSignalSpy connected{&link, &TcpMaintenanceLink::connected};
    QSignalSpy disconnected{&link, &TcpMaintenanceLink::disconnected};

    // Port 0 lets the system pick a free port, read back through serverPort().
    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    void connectToServer(const QString &password = TcpSettings{}.password)
    {
        link.connectToDevice({QStringLiteral("127.0.0.1"), server.serverPort(), password});
    }
    // The device's end of the connection once it has arrived; null when none comes.
    QTcpSocket *deviceSide()
    {
        // Waits up to 5000 ms for the link's connection to arrive at the server.
        return QTest::qWaitFor([this] { return server.hasPendingConnections(); }, 5000)
                   ? server.nextPendingConnection()
                   : nullptr;
    }
    QStringList labels() const
    {
        QStringList texts;
        // The first argument of each recorded emission is the new TcpLinkState.
        for (const QList<QVariant> &args : label)
            texts.append(TcpLabelText(args.at(0).value<TcpLinkState>()));
        return texts;
    }
};

class TestTcpLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaults()
    {
        const TcpSettings settings;
        QCOMPARE(settings.port, quint16(8888));
        QCOMPARE(settings.password, QString("908172"));
    }

    void passwordArrivesFirstThenTrafficFlows()
    {
        TcpRig rig;
        QVERIFY(rig.listen());
        TcpMaintenanceLink &link = rig.link;

        rig.connectToServer("908172");
        QTRY_COMPARE(rig.connected.count(), 1);
        QVERIFY(link.isConnected() && link.tcpConnected() && !link.serialOpen());
        // Connecting and then connected, with no other label between them.
        QCOMPARE(rig.labels(), (QStringList{TcpConnectingText, TcpConnectedText}));

        // A second connect while up changes nothing.
        rig.connectToServer("other");

        QTcpSocket *device = rig.deviceSide();
        QVERIFY(device);
        link.write(QByteArray::fromHex("AA550004E00E00F2"));
        QByteArray seen;
        // 14 bytes are the 6 of the password followed by the 8 of the frame.
        QTRY_VERIFY((seen += device->readAll()).size() >= 14);
        QCOMPARE(seen, QByteArray("908172") + QByteArray::fromHex("AA550004E00E00F2"));

        // The reply begins with NUL, so its length is given instead of being taken from a C
        // string.
        device->write(QByteArray("\0reply", 6));
        QByteArray got;
        QTRY_COMPARE(got += link.read(), QByteArray("\0reply", 6));

        link.disconnectFromDevice();
        QTRY_VERIFY(!link.isConnected());
        // A disconnect asked for by the user ends on the same label as a failure.
        QCOMPARE(rig.labels().last(), TcpFailedText);
    }

    void deviceClosingTheConnectionIsReported()
    {
        TcpRig rig;
        QVERIFY(rig.listen());
        rig.connectToServer();
        QTRY_VERIFY(rig.link.isConnected());
        QTcpSocket *device = rig.deviceSide();
        QVERIFY(device);
        device->close();

        QTRY_COMPARE(rig.disconnected.count(), 1);
        QVERIFY(!rig.link.isConnected());
        // A device that closes shows three labels, ending on the failure text.
        QCOMPARE(rig.labels(), (QStringList{TcpConnectingText, TcpConnectedText, TcpFailedText}));
        QCOMPARE(rig.link.errorText(), QString("对方关闭了连接"));
        // Once down, writes are dropped and reads return nothing.
        rig.link.write("dropped");
        QCOMPARE(rig.link.read(), QByteArray());
    }

    // Nothing listens: no exception, no message, and the label does not claim it is still connecting.
    void refusedConnectionEndsQuietly()
    {
        quint16 port;
        {
            QTcpServer probe;
            // The probe's free port is taken and then released as the probe goes out of scope, so
            // nothing listens there.
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        TcpRig rig;
        rig.link.connectToDevice({"127.0.0.1", port, "908172"});
        // The failure label is the second emission, so waiting for two shows the attempt has
        // ended.
        QTRY_COMPARE(rig.label.count(), 2);
        QCOMPARE(rig.labels(), (QStringList{TcpConnectingText, TcpFailedText}));
        QCOMPARE(rig.connected.count(), 0);
        QVERIFY(!rig.link.isConnected());
        QCOMPARE(rig.link.errorText(), QString("连接被拒绝"));

        // A later attempt still works once something listens.
        QVERIFY(rig.listen());
        rig.connectToServer();
        QTRY_COMPARE(rig.connected.count(), 1);
    }

    void socketErrorsReadInChinese_data()
    {
        QTest::addColumn<QAbstractSocket::SocketError>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << QAbstractSocket::ConnectionRefusedError << "连接被拒绝";
        QTest::newRow("closed by the device") << QAbstractSocket::RemoteHostClosedError << "对方关闭了连接";
        QTest::newRow("no such host") << QAbstractSocket::HostNotFoundError << "找不到主机";
        QTest::newRow("timed out") << QAbstractSocket::SocketTimeoutError << "连接超时";
        QTest::newRow("network") << QAbstractSocket::NetworkError << "网络错误";
        QTest::newRow("unknown") << QAbstractSocket::UnknownSocketError << "未知的网络错误";
        // Errors with no reason of their own get the generic text with their enum value, 12 here.
        QTest::newRow("rare") << QAbstractSocket::ProxyAuthenticationRequiredError << "网络错误（错误码 12）";
    }
    void socketErrorsReadInChinese()
    {
        QFETCH(QAbstractSocket::SocketError, error);
        QFETCH(QString, reason);
        QCOMPARE(SocketErrorText(error), reason);
    }
};

QTEST_GUILESS_MAIN(TestTcpLink)
#include "test_tcplink.moc"
