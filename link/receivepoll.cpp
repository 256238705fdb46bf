#include "link/receivepoll.h"

#include "protocol/exchange.h"
#include "protocol/hex.h"

QString CounterText(qint32 rx, qint32 tx)
{
    return QStringLiteral("收：%1字节，发:%2字节").arg(rx).arg(tx);
}

std::optional<QString> ReceivePoll::tick()
{
    if (!link_.anyOpen() || state_.Activity.running(LinkActivity::Kind::Collecting))
        return std::nullopt;

    const QByteArray bytes = link_.read();
    if (!bytes.isEmpty()) {
        if (state_.AccessLevel == 1 || state_.TraceAll)
            ui_.addTrace(HexTrace(UpLabel, bytes));
        if (state_.WorkMode == 0) {
            lines_.append(bytes);
            lines_.show();
        }
    }
    return CounterText(state_.RxCount, state_.TxCount);
}
