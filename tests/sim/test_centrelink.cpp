#include "sim/centrelink.h"

#include <QTcpServer>
#include <QTest>

namespace
{
// Small limits keep the tests quick; the program uses the defaults.
CentreLink::Limits smallLimits()
{
    CentreLink::Limits limits;
    limits.queueBytes = 64 * 1024;
    limits.socketBytes = 16 * 1024;
    limits.firstRetryMs = 20;
    limits.longestRetryMs = 80;
    return limits;
}

// Bytes that tell their place in the stream: byte i is i mod 251.
QByteArray streamPiece(qint64 from, int size)
{
    QByteArray piece(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        piece[i] = char((from + i) % 251);
    return piece;
}

// A data centre on loopback that reads only when told to.
struct Centre {
    QTcpServer server;
    QTcpSocket *peer = nullptr;
    QByteArray received;
    bool reading = true;
    int connections = 0;

    bool listen(quint16 port = 0)
    {
        if (!server.listen(QHostAddress::LocalHost, port))
            return false;
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                peer = socket;
                // Not reading leaves the data in the kernel's buffers, as a stuck centre does.
                socket->setReadBufferSize(4096);
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { readFrom(socket); });
            }
        });
        return true;
    }
    void readFrom(QTcpSocket *socket)
    {
        if (reading)
            received += socket->readAll();
    }
    void startReading()
    {
        reading = true;
        if (peer)
            readFrom(peer);
    }
};
} // namespace

class TestCentreLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A centre that takes nothing costs a bounded amount of memory; the oldest data goes, is
    // counted, and what stays arrives in order once the centre reads again.
    void aCentreThatDoesNotReadKeepsTheNewestData()
    {
        Centre centre;
        centre.reading = false;
        QVERIFY(centre.listen());
        const CentreLink::Limits limits = smallLimits();
        CentreLink link(QStringLiteral("127.0.0.1"), centre.server.serverPort(), limits);
        QStringList log;
        link.log = [&log](const QString &line) { log << line; };
        link.start();
        QTRY_VERIFY(link.connected());

        // Far more than the kernel's socket buffers hold on loopback.
        const qint64 total = 32 * 1024 * 1024;
        const int piece = 32 * 1024;
        qint64 sent = 0;
        while (sent < total) {
            link.send(streamPiece(sent, piece));
            sent += piece;
            QCoreApplication::processEvents();
            QVERIFY(link.queuedBytes() <= limits.queueBytes);
            QVERIFY(link.unwrittenBytes() <= limits.socketBytes);
        }
        QVERIFY(link.droppedBytes() > 0);
        QVERIFY(!log.filter("dropping the oldest").isEmpty());

        centre.startReading();
        QTRY_VERIFY_WITH_TIMEOUT(centre.received.size() + link.droppedBytes() == total, 10000);
        QCOMPARE(link.queuedBytes(), 0);
        // The newest data arrived whole and last.
        QCOMPARE(centre.received.right(limits.queueBytes),
                 streamPiece(total - limits.queueBytes, int(limits.queueBytes)));
        QVERIFY(!log.filter("bytes were dropped").isEmpty());
    }

    // A centre that is not there yet is dialled again after growing pauses; data sent meanwhile
    // waits and arrives once it answers. A lost connection is dialled again too.
    void aRefusedOrLostCentreIsTriedAgain()
    {
        // A port on loopback with nobody listening.
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        const CentreLink::Limits limits = smallLimits();
        CentreLink link(QStringLiteral("127.0.0.1"), port, limits);
        QStringList log;
        link.log = [&log](const QString &line) { log << line; };
        link.start();
        link.send("before ");
        QTRY_VERIFY(log.filter("trying again").size() >= 3);
        QCOMPARE(link.nextRetryMs(), limits.longestRetryMs); // 20, 40, 80, then no longer
        QVERIFY(!link.connected());

        Centre centre;
        QVERIFY(centre.listen(port));
        QTRY_VERIFY(link.connected());
        QCOMPARE(link.nextRetryMs(), limits.firstRetryMs);
        link.send("after");
        QTRY_COMPARE(centre.received, QByteArray("before after"));

        // The centre drops the connection: the link dials again and carries on.
        centre.peer->abort();
        QTRY_COMPARE(centre.connections, 2);
        link.send(" again");
        QTRY_COMPARE(centre.received, QByteArray("before after again"));
        QCOMPARE(link.droppedBytes(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCentreLink)
#include "test_centrelink.moc"
