/*
 * Reads whatever the device sends between command exchanges, traces it, feeds it to the
 * transparent-test lines in work mode 0, and returns the counter text to show.
 */
#include "link/receivepoll.h"

#include "protocol/exchange.h"
#include "protocol/hex.h"

#include <QCoreApplication>

QString CounterText(qint32 rx, qint32 tx)
{
    return QCoreApplication::translate("ReceivePoll", "收：%1字节，发:%2字节").arg(rx).arg(tx);
}

bool ReceivePoll::staysAway() const
{
    return state_.Activity.running(LinkActivity::Kind::Collecting);
}

bool ReceivePoll::due() const
{
    return link_.anyOpen() && staysAway();
}

std::optional<QString> ReceivePoll::tick()
{
    // Nothing is read while a reply is being collected, so bytes that belong to the reply are
    // never taken here.
    if (!link_.anyOpen() || staysAway())
        return std::nullopt;

    const QByteArray bytes = link_.read();
    if (!bytes.isEmpty()) {
        if (state_.TracesFrames())
            ui_.addTrace(HexTrace(UpLabel, bytes));
        if (state_.WorkMode == 0) {
            lines_.append(bytes);
            lines_.show();
        }
    }
    return CounterText(state_.RxCount, state_.TxCount);
}
