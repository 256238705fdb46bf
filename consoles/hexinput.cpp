/*
 * Turns the transparent test's input box into bytes, either hex pairs or GBK text with CR LF
 * breaks. It also computes the Modbus CRC that AppendModbusCrc adds to hex input and returns as
 * hex text.
 */
#include "consoles/hexinput.h"

#include "core/gbk.h"
#include "protocol/hex.h"

#include <QCoreApplication>
#include <array>

std::optional<QByteArray> DecodeHexInput(const QString &text)
{
    // A line break is where a hex dump wraps, never a byte: pairing it would shift every
    // later digit by half a byte.
    QString digits = text;
    digits.remove(QLatin1Char(' '))
        .remove(QLatin1Char('\t'))
        .remove(QLatin1Char('\r'))
        .remove(QLatin1Char('\n'));
    return ReadHexPairs(digits);
}

QString InvalidHexInputMessage()
{
    return QCoreApplication::translate(
        "TransparentConsole", "HEX模式下只能输入十六进制数字（0-9、A-F）、空格和换行，没有发送任何数据");
}

QByteArray TextInputBytes(const QString &text)
{
    QString crlf;
    crlf.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only an LF without a CR just before it gets one: "a\nb" becomes "a\r\nb", "a\r\nb" stays
        // as it is, and a lone CR is left alone.
        if (text[i] == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            crlf += QLatin1Char('\r');
        crlf += text[i];
    }
    return toGbk(crlf);
}

bool IsHexInputChar(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f') || u == 8;
}

static std::array<quint16, 256> crcTable()
{
    std::array<quint16, 256> table{};
    // Each entry is the register after eight shift steps starting from its index, so the CRC loop
    // needs one lookup per byte.
    for (int i = 0; i < 256; ++i) {
        quint16 value = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0xA001) : quint16(value >> 1);
        table[i] = value;
    }
    return table;
}

quint16 ModbusCrc16(const QByteArray &bytes)
{
    static const std::array<quint16, 256> table = crcTable();
    quint16 crc = 0xFFFF;
    // An empty input gives 0xFFFF, the start value.
    for (char b : bytes)
        crc = quint16(table[(quint8(b) ^ crc) & 0xFF] ^ (crc >> 8));
    return crc;
}

std::optional<QString> AppendModbusCrc(const QString &text)
{
    std::optional<QByteArray> decoded = DecodeHexInput(text);
    if (!decoded)
        return std::nullopt;
    QByteArray &bytes = *decoded;
    const quint16 crc = ModbusCrc16(bytes);
    // Low byte first: CRC 0x0A84 gives the bytes 84 0A.
    bytes.append(char(crc & 0xFF));
    bytes.append(char(crc >> 8));
    return BytesToHex(bytes);
}

QString SpacedHex(const QByteArray &bytes)
{
    return HexTrace(QString(), bytes);
}
