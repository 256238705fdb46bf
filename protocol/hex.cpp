#include "protocol/hex.h"

QString ByteToHex(quint8 value)
{
    static const char digits[] = "0123456789ABCDEF";
    return QString(QChar(digits[value >> 4])) + QChar(digits[value & 0x0F]);
}

QString BytesToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

// Characters that are neither hex digits nor blanks count as 0, like a blank.
static quint32 digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 0;
}

quint32 HexToInt(const QString &text)
{
    quint32 value = 0;
    for (QChar c : text.toUpper())
        value = value * 16 + digitValue(c);
    return value;
}

QByteArray WordToBytes(quint16 value)
{
    QByteArray bytes;
    bytes.append(char(value >> 8));
    bytes.append(char(value & 0xFF));
    return bytes;
}

QString HexTrace(const QString &label, const QByteArray &bytes)
{
    QString line = label;
    line.reserve(label.size() + bytes.size() * 3);
    for (char b : bytes) {
        line += ByteToHex(quint8(b));
        line += QLatin1Char(' ');
    }
    return line;
}

quint16 CommandWordFromText(const QString &text)
{
    const quint8 high = quint8(HexToInt(text.mid(0, 2)));
    const quint8 low = quint8(HexToInt(text.mid(2, 2)));
    return quint16(high << 8 | low);
}

QByteArray HexPairsToBytes(const QString &digits)
{
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        bytes.append(char(HexToInt(digits.mid(i, 2))));
    return bytes;
}
