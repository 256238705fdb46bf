#include "link/tcpmaintenancelink.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

static QStringList labels(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &args : spy)
        texts.append(args.at(0).toString());
    return texts;
}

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
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TcpMaintenanceLink link;
        QSignalSpy label(&link, &TcpMaintenanceLink::labelChanged);
        QSignalSpy connected(&link, &TcpMaintenanceLink::connected);

        link.connectToDevice({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_COMPARE(connected.count(), 1);
        QVERIFY(link.isConnected() && link.tcpConnected() && !link.serialOpen());
        QCOMPARE(labels(label), (QStringList{TcpConnectingText, TcpConnectedText}));

        // A second connect while up changes nothing.
        link.connectToDevice({"127.0.0.1", server.serverPort(), "other"});

        QTRY_VERIFY(server.hasPendingConnections());
        QTcpSocket *device = server.nextPendingConnection();
        link.write(QByteArray::fromHex("AA550004E00E00F2"));
        QByteArray seen;
        QTRY_VERIFY((seen += device->readAll()).size() >= 14);
        QCOMPARE(seen, QByteArray("908172") + QByteArray::fromHex("AA550004E00E00F2"));

        device->write(QByteArray("\0reply", 6));
        QByteArray got;
        QTRY_COMPARE(got += link.read(), QByteArray("\0reply", 6));

        link.disconnectFromDevice();
        QTRY_VERIFY(!link.isConnected());
        QCOMPARE(labels(label).last(), TcpFailedText);
    }

    void deviceClosingTheConnectionIsReported()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        TcpMaintenanceLink link;
        QSignalSpy label(&link, &TcpMaintenanceLink::labelChanged);
        QSignalSpy disconnected(&link, &TcpMaintenanceLink::disconnected);
        link.connectToDevice({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_VERIFY(link.isConnected());
        QTRY_VERIFY(server.hasPendingConnections());
        server.nextPendingConnection()->close();

        QTRY_COMPARE(disconnected.count(), 1);
        QVERIFY(!link.isConnected());
        QCOMPARE(labels(label), (QStringList{TcpConnectingText, TcpConnectedText, TcpFailedText}));
        link.write("dropped");
        QCOMPARE(link.read(), QByteArray());
    }

    // Nothing listens: no exception, no message, and the label does not claim it is still connecting.
    void refusedConnectionEndsQuietly()
    {
        quint16 port;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        TcpMaintenanceLink link;
        QSignalSpy label(&link, &TcpMaintenanceLink::labelChanged);
        QSignalSpy connected(&link, &TcpMaintenanceLink::connected);
        link.connectToDevice({"127.0.0.1", port, "908172"});
        QTRY_COMPARE(label.count(), 2);
        QCOMPARE(labels(label), (QStringList{TcpConnectingText, TcpFailedText}));
        QCOMPARE(connected.count(), 0);
        QVERIFY(!link.isConnected());

        // A later attempt still works once something listens.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        link.connectToDevice({"127.0.0.1", server.serverPort(), "908172"});
        QTRY_COMPARE(connected.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTcpLink)
#include "test_tcplink.moc"
