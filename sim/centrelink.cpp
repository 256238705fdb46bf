/*
 * Keeps a TCP link to the data centre and feeds it the bytes queued by send. Each send appends to
 * a deque counted by queued_. dropOldest trims the front when queued_ passes queueBytes. pump
 * moves front bytes into the socket while fewer than socketBytes are unwritten (handed_), and each
 * bytesWritten lowers handed_ and pumps again. Errors and disconnects go to onFailure, which
 * counts unwritten bytes as dropped and arms the single-shot timer that redials; onConnected
 * resets the pause and pumps what waited. dropping_ links dropOldest and reportDrops, so each
 * stretch of dropping logs once when it begins and once when the queue empties.
 */
#include "sim/centrelink.h"

#include "core/hostporttext.h"

#include <algorithm>

CentreLink::CentreLink(const QString &host, quint16 port, Limits limits, QObject *parent)
    : QObject(parent), host_(host), port_(port), limits_(limits), nextRetryMs_(limits.firstRetryMs)
{
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &CentreLink::dial);
    connect(&socket_, &QTcpSocket::connected, this, &CentreLink::onConnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &CentreLink::onFailure);
    connect(&socket_, &QTcpSocket::disconnected, this, &CentreLink::onFailure);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { Q_EMIT received(socket_.readAll()); });
    connect(&socket_, &QTcpSocket::bytesWritten, this, [this](qint64 written) {
        // Clamped at zero so the count never goes negative, for instance when bytesWritten arrives
        // after onFailure has already set handed_ to 0.
        handed_ = std::max<qint64>(0, handed_ - written);
        pump();
    });
}

CentreLink::~CentreLink()
{
    // Closing the socket reports its end: nothing is to be dialled any more.
    socket_.disconnect(this);
}

QString CentreLink::address() const
{
    return HostPortText(host_, port_);
}

void CentreLink::start()
{
    dial();
}

void CentreLink::dial()
{
    // Aborting first discards any earlier attempt or connection, so connectToHost always starts
    // from an unconnected socket.
    socket_.abort();
    socket_.connectToHost(host_, port_);
}

void CentreLink::onConnected()
{
    nextRetryMs_ = limits_.firstRetryMs;
    log(QStringLiteral("connected to the data centre ") + address());
    Q_EMIT connectedToCentre();
    pump();
}

void CentreLink::onFailure()
{
    // Because a lost connection raises both signals, the running timer marks the second report, so
    // the pause doubles only once per failure.
    if (retry_.isActive()) // a lost connection reports an error and then its end
        return;
    // What the socket held unwritten goes with the connection.
    dropped_ += handed_;
    handed_ = 0;
    log(QStringLiteral("data centre %1: %2; trying again in %3 s")
            .arg(address(), socket_.errorString())
            .arg(nextRetryMs_ / 1000.0));
    retry_.start(nextRetryMs_);
    // With the default limits the pauses run 500, 1000, 2000, 4000, 8000, 16000, then 30000 ms
    // (32000 capped) for good; the product is taken in qint64 so doubling cannot overflow int.
    nextRetryMs_ = int(std::min<qint64>(qint64(nextRetryMs_) * 2, limits_.longestRetryMs));
}

void CentreLink::send(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    queue_.push_back(bytes);
    queued_ += bytes.size();
    dropOldest();
    pump();
}

void CentreLink::dropOldest()
{
    // Example: queueBytes 1048576 and queued_ 1048586 give excess 10, cut from the front of the
    // oldest chunk; whole chunks are popped while the excess covers them.
    qint64 excess = queued_ - limits_.queueBytes;
    if (excess <= 0)
        return;
    if (!dropping_)
        log(QStringLiteral("the data centre %1 takes nothing: %2 bytes are waiting, dropping the oldest")
                .arg(address())
                .arg(limits_.queueBytes));
    dropping_ = true;
    while (excess > 0) {
        QByteArray &oldest = queue_.front();
        const qint64 cut = std::min<qint64>(excess, oldest.size());
        if (cut == oldest.size())
            queue_.pop_front();
        else
            oldest.remove(0, cut);
        queued_ -= cut;
        dropped_ += cut;
        excess -= cut;
    }
}

void CentreLink::pump()
{
    // Nothing is handed out while disconnected, so during an outage bytes stay in the queue, where
    // dropOldest keeps them bounded.
    while (connected() && !queue_.empty() && handed_ < limits_.socketBytes) {
        QByteArray &oldest = queue_.front();
        const qint64 room = limits_.socketBytes - handed_;
        // Example: 1000 bytes of room and a 3000-byte oldest chunk write its first 1000 bytes; the
        // remaining 2000 stay at the front.
        const QByteArray piece = oldest.size() <= room ? oldest : oldest.left(room);
        const qint64 taken = socket_.write(piece);
        if (taken <= 0)
            break;
        if (taken == oldest.size())
            queue_.pop_front();
        else
            oldest.remove(0, taken);
        queued_ -= taken;
        handed_ += taken;
    }
    // A stretch of dropping counts as over only once the whole backlog has gone to the socket.
    if (queue_.empty())
        reportDrops();
}

void CentreLink::reportDrops()
{
    if (!dropping_)
        return;
    dropping_ = false;
    log(QStringLiteral("the data centre %1 takes data again; %2 bytes were dropped so far")
            .arg(address())
            .arg(dropped_));
}
