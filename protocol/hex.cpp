/*
 * Converts bytes and 16-bit words to and from hex text; words are written high byte first, as the
 * frame code expects.
 */
#include "protocol/hex.h"

QString ByteToHex(quint8 value)
{
    static const char digits[] = "0123456789ABCDEF";
    // The high nibble picks the first digit: 0x3C gives "3C".
    return QString(QChar(digits[value >> 4])) + QChar(digits[value & 0x0F]);
}

QString BytesToHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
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
    // Three characters per byte; the last byte is also followed by a space.
    line.reserve(label.size() + bytes.size() * 3);
    for (char b : bytes) {
        line += ByteToHex(quint8(b));
        line += QLatin1Char(' ');
    }
    return line;
}

std::optional<quint16> CommandWordFromText(QStringView text)
{
    if (FirstNonHexDigit(text.left(4)) >= 0)
        return std::nullopt;
    // Each half is read on its own, as the script's words have always been: "E0E" is E00E.
    const quint32 high = ReadHexNumber(text.mid(0, 2)).value_or(0);
    // Text of two or fewer characters leaves the low byte at 0: "E0" gives E000.
    const quint32 low = text.size() > 2 ? ReadHexNumber(text.mid(2, 2)).value_or(0) : 0;
    return quint16(high << 8 | low);
}
