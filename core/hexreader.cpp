/*
 * Reads hex text through one digit check: HexDigitValue takes 0-9, A-F and a-f, and both readers
 * run FirstNonHexDigit over the whole text before converting anything.
 */
#include "core/hexreader.h"

std::optional<quint8> HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return quint8(u - '0');
    if (u >= 'A' && u <= 'F')
        return quint8(u - 'A' + 10);
    if (u >= 'a' && u <= 'f')
        return quint8(u - 'a' + 10);
    return std::nullopt;
}

qsizetype FirstNonHexDigit(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!HexDigitValue(text[i]))
            return i;
    return -1;
}

std::optional<QByteArray> ReadHexPairs(QStringView digits)
{
    if (FirstNonHexDigit(digits) >= 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    // Stops before a last unpaired digit, so "1A3" gives the single byte 0x1A.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2)
        bytes.append(char(*HexDigitValue(digits[i]) << 4 | *HexDigitValue(digits[i + 1])));
    return bytes;
}

std::optional<quint32> ReadHexNumber(QStringView digits)
{
    // Eight digits at most, so the shifted value never overflows 32 bits.
    if (digits.isEmpty() || digits.size() > 8 || FirstNonHexDigit(digits) >= 0)
        return std::nullopt;
    quint32 value = 0;
    for (QChar c : digits)
        value = value << 4 | *HexDigitValue(c);
    return value;
}
