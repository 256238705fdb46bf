/*
 * Runs one link to the simulated device. On a TCP link, receive first passes the opening bytes
 * through the password gate, then hands the rest to the frame assembler. handle sorts what the
 * assembler returns into transparent data, corrupt frames and frames the device answers, and
 * replies shaped by the device's faults are written now or after their delays. While a partial
 * frame is pending the single-shot stale timer runs, and flushStale carries whatever is left as
 * transparent data.
 */
#include "sim/simsession.h"

#include "protocol/hex.h"
#include "sim/simdevice.h"

SimSession::SimSession(SimDevice &device, Writer writer, const QByteArray &password, QObject *parent)
    : QObject(parent), device_(device), writer_(std::move(writer)),
      gate_(password.isEmpty() ? Gate::Open : Gate::Password), password_(password),
      assembler_(int(device.words.prefix.size()))
{
    staleTimer_.setSingleShot(true);
    staleTimer_.setInterval(StaleFrameMs);
    connect(&staleTimer_, &QTimer::timeout, this, &SimSession::flushStale);
}

void SimSession::receive(const QByteArray &bytes)
{
    // Once rejected the link stays deaf, because nothing sets the gate back.
    if (gate_ == Gate::Rejected)
        return;
    QByteArray rest = bytes;
    if (gate_ == Gate::Password) {
        // Only the bytes the password still lacks are taken. With "908172" and three bytes seen,
        // wanted is 3, and any bytes after those go on as data.
        const qsizetype wanted = password_.size() - passwordSeen_.size();
        passwordSeen_ += rest.left(wanted);
        rest.remove(0, wanted);
        // The check runs on the prefix seen so far, so one wrong byte rejects the link at once
        // rather than after the full length has arrived.
        if (!password_.startsWith(passwordSeen_)) {
            device_.log(QStringLiteral("wrong password, closing the connection"));
            gate_ = Gate::Rejected;
            Q_EMIT rejected();
            return;
        }
        if (passwordSeen_.size() < password_.size())
            return;
        device_.log(QStringLiteral("password accepted"));
        gate_ = Gate::Open;
    }
    if (rest.isEmpty())
        return;
    for (const Received &item : assembler_.feed(rest))
        handle(item);
    // A frame left unfinished restarts the timer on every chunk, so it goes stale only after
    // StaleFrameMs with no bytes at all.
    if (assembler_.hasPending())
        staleTimer_.start();
    else
        staleTimer_.stop();
}

void SimSession::handle(const Received &item)
{
    switch (item.kind) {
    case Received::Transparent:
        carry(item.bytes);
        return;
    case Received::Corrupt:
        device_.log(
            QStringLiteral("dropped a frame with a bad checksum: %1").arg(HexTrace(QString(), item.bytes)));
        return;
    case Received::Frame:
        break;
    }
    qint64 delay = 0;
    for (const ReplyPiece &piece : ShapeReply(device_.answer(item.frame), device_.faults, &device_.noise)) {
        // Delays add up, so each piece is timed after the one before it: delays 0, 50 and 20 send
        // at 0, 50 and 70 ms.
        delay += piece.delayMs;
        if (delay == 0)
            writer_(piece.bytes);
        else
            QTimer::singleShot(int(delay), this, [this, bytes = piece.bytes] { writer_(bytes); });
    }
}

void SimSession::sendUnsolicited(const QByteArray &bytes)
{
    if (admitted())
        writer_(bytes);
}

void SimSession::flushStale()
{
    const QByteArray stale = assembler_.takePending();
    if (!stale.isEmpty())
        carry(stale);
}

void SimSession::carry(const QByteArray &bytes)
{
    // With no carrier set, the data is written straight back on the same link.
    if (carrier_)
        carrier_(bytes);
    else
        writer_(bytes); // carried to a "data centre" that echoes it
}
