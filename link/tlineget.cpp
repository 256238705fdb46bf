#include "link/tlineget.h"

#include "core/gbk.h"
#include "protocol/hex.h"

#include <QCoreApplication>

QString TLineGet::lineFor(const QByteArray &bytes) const
{
    QByteArray shown = bytes;
    shown.replace('\0', '\x01');

    // The hex view is the trace's "XX " per byte, in braces.
    const QString hexPart = hexView_ ? HexTrace(QStringLiteral("{"), bytes) + QLatin1Char('}') : QString();
    //: %1 the time, %2 the bytes in hex (when shown), %3 the bytes as text.
    return QCoreApplication::translate("TLineGet", "%1 收到数据：%2%3")
        .arg(clockText(), hexPart, fromGbk(shown));
}

void TLineGet::show()
{
    ui_.addConsoleLine(Console::Transparent, lineFor(buffer_));
    // The counter wraps like the 32-bit counter it is, never overflowing into undefined behaviour.
    state_.RxCount = qint32(quint32(state_.RxCount) + quint32(buffer_.size()));
    buffer_.clear();
}
