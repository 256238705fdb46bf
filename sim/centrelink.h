#pragma once

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>

// The simulated DTU's connection to its data centre. Transparent data waits in a queue of
// bounded size until the centre takes it: when the centre is away or does not read, the oldest
// data is dropped and counted, so memory stays bounded however much the serial side sends. A
// connection that is refused or lost is tried again after a pause that doubles with each
// failure, up to a longest pause; a connection that succeeds starts the pauses afresh.
class CentreLink : public QObject
{
    Q_OBJECT
public:
    struct Limits {
        qint64 queueBytes = 1024 * 1024; // waiting for the centre, at most
        qint64 socketBytes = 64 * 1024;  // handed to the socket and not yet written, at most
        int firstRetryMs = 500;
        int longestRetryMs = 30000;
    };

    CentreLink(const QString &host, quint16 port, Limits limits, QObject *parent = nullptr);
    ~CentreLink() override;

    // Dials the centre; from then on the link keeps trying until it is destroyed.
    void start();
    // Queues bytes for the centre and passes on what the socket can take now.
    void send(const QByteArray &bytes);

    bool connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // Bytes waiting in the queue, and bytes handed to the socket that it has not written yet.
    qint64 queuedBytes() const { return queued_; }
    qint64 unwrittenBytes() const { return handed_; }
    // Bytes that never reached the centre: dropped from a full queue or lost with a connection.
    qint64 droppedBytes() const { return dropped_; }
    // The pause before the next attempt after a failure.
    int nextRetryMs() const { return nextRetryMs_; }
    QString address() const;

    // What the link does, for the person watching.
    std::function<void(const QString &)> log = [](const QString &) {};

Q_SIGNALS:
    // What the centre sent.
    void received(const QByteArray &bytes);
    void connectedToCentre();

private:
    void dial();
    void onConnected();
    void onFailure();
    void pump();
    void dropOldest();
    void reportDrops();

    QString host_;
    quint16 port_;
    Limits limits_;
    QTcpSocket socket_;
    QTimer retry_;
    int nextRetryMs_;
    std::deque<QByteArray> queue_;
    qint64 queued_ = 0;
    qint64 handed_ = 0;
    qint64 dropped_ = 0;
    bool dropping_ = false;
};
