#include "params/typedcodec.h"

#include "core/gbk.h"
#include "protocol/hex.h"

#include <QStringList>

namespace
{

struct EnumText {
    quint8 value;
    const char16_t *text;
};

constexpr EnumText ProtocolTexts[] = {
    {8, u"TCP-HUX"}, {9, u"UDP-HUX"}, {1, u"TCP Client"}, {4, u"UDP Master"}};
constexpr EnumText SwitchTexts[] = {{0, u"关"}, {1, u"开"}};
// The device's readings and the texts the editor offers differ for this parameter.
constexpr EnumText HeartbeatDecodeTexts[] = {
    {0, u"无心跳包"}, {1, u"有心跳，中心无应答"}, {2, u"有心跳，中心应答"}};
constexpr EnumText HeartbeatEncodeTexts[] = {
    {0, u"无心跳包"}, {1, u"有心跳包，中心不应答"}, {2, u"有心跳包，中心应答"}};

template <size_t N> QString enumDecode(const EnumText (&table)[N], const QByteArray &value)
{
    if (value.isEmpty())
        return {};
    for (const EnumText &e : table)
        if (e.value == quint8(value[0]))
            return QString::fromUtf16(e.text);
    return {};
}

template <size_t N> std::optional<QByteArray> enumEncode(const EnumText (&table)[N], const QString &text)
{
    for (const EnumText &e : table)
        if (text == QString::fromUtf16(e.text))
            return QByteArray(1, char(e.value));
    return std::nullopt;
}

// The number formed by the bytes present, high byte first.
quint32 bigEndian(const QByteArray &bytes)
{
    quint32 value = 0;
    for (char b : bytes)
        value = value << 8 | quint8(b);
    return value;
}

// A whole text of decimal digits up to max; no sign, blank or other base.
std::optional<quint32> decimal(const QString &text, quint32 max)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > max)
            return std::nullopt;
    }
    return quint32(value);
}

// Any number of decimal digits, kept modulo 256.
std::optional<quint8> decimalLowByte(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    unsigned value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = (value * 10 + (c.unicode() - u'0')) % 256;
    }
    return quint8(value);
}

// A value's number as text; an empty value shows empty.
QString numberText(const QByteArray &bytes)
{
    return bytes.isEmpty() ? QString() : QString::number(bigEndian(bytes));
}

std::optional<QByteArray> asByte(std::optional<quint32> value)
{
    if (!value)
        return std::nullopt;
    return QByteArray(1, char(*value));
}

std::optional<QByteArray> asWord(std::optional<quint32> value)
{
    if (!value)
        return std::nullopt;
    return WordToBytes(quint16(*value));
}

std::optional<QByteArray> encodeIPv4(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    QByteArray bytes;
    for (const QString &part : parts) {
        const auto value = decimal(part, 255);
        if (!value)
            return std::nullopt;
        bytes.append(char(*value));
    }
    return bytes;
}

QString decodeIPv4(const QByteArray &value)
{
    QStringList parts;
    for (char b : value.left(4))
        parts << QString::number(quint8(b));
    return parts.join(QLatin1Char('.'));
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

std::optional<QByteArray> encodeCountedHex(const QString &text)
{
    if (text.size() < 2)
        return QByteArray(1, '\0');
    for (QChar c : text)
        if (!isHexDigit(c))
            return std::nullopt;
    const qsizetype count = text.size() / 2;
    if (count > 255)
        return std::nullopt;
    QByteArray bytes(1, char(count));
    bytes.append(HexPairsToBytes(text));
    return bytes;
}

QString decodeCountedHex(const QByteArray &value)
{
    if (value.isEmpty())
        return {};
    const int count = quint8(value[0]);
    return BytesToHex(value.mid(1, count));
}

std::optional<QByteArray> exactLength(const QString &text, qsizetype length)
{
    std::optional<QByteArray> bytes = toGbkExact(text);
    if (bytes && bytes->size() != length)
        return std::nullopt;
    return bytes;
}

} // namespace

TypedClass TypedClassOf(quint16 id)
{
    switch (id) {
    case 0x0007:
    case 0x0032:
    case 0x0033:
    case 0x0034:
    case 0x0038:
    case 0x003D:
    case 0x0045:
    case 0x0046:
        return TypedClass::Text;
    case 0x0030:
        return TypedClass::TextOf8;
    case 0x0031:
        return TypedClass::TextOf6;
    case 0x0041:
    case 0x0042:
        return TypedClass::NonEmptyText;
    case 0x0001:
    case 0x0051:
    case 0x0053:
    case 0x0055:
    case 0x0057:
    case 0x005A:
    case 0x005B:
    case 0x005D:
    case 0x005F:
        return TypedClass::Byte;
    case 0x0006:
        return TypedClass::Level;
    case 0x0002:
    case 0x0003:
    case 0x0004:
    case 0x0005:
    case 0x0008:
    case 0x0048:
    case 0x0050:
    case 0x0052:
    case 0x0054:
    case 0x0056:
    case 0x0058:
    case 0x0059:
    case 0x005C:
    case 0x005E:
        return TypedClass::WordUpTo6500;
    case 0x0044:
        return TypedClass::Word;
    case 0x0035:
    case 0x0036:
        return TypedClass::IPv4;
    case 0x0047:
        return TypedClass::Switch;
    case 0x0040:
        return TypedClass::Protocol;
    case 0x0049:
        return TypedClass::HeartbeatMode;
    case 0x004A:
    case 0x004B:
    case 0x004C:
    case 0x004D:
    case 0x004E:
    case 0x004F:
        return TypedClass::CountedHex;
    default:
        return TypedClass::None;
    }
}

QString DecodeTyped(quint16 id, const QByteArray &value)
{
    switch (TypedClassOf(id)) {
    case TypedClass::None:
        return {};
    case TypedClass::Text:
    case TypedClass::TextOf8:
    case TypedClass::TextOf6:
    case TypedClass::NonEmptyText:
        return fromGbk(value);
    case TypedClass::Byte:
    case TypedClass::Level:
        return numberText(value.left(1));
    case TypedClass::WordUpTo6500:
    case TypedClass::Word:
        return numberText(value.left(2));
    case TypedClass::IPv4:
        return decodeIPv4(value);
    case TypedClass::Switch:
        return enumDecode(SwitchTexts, value);
    case TypedClass::Protocol:
        return enumDecode(ProtocolTexts, value);
    case TypedClass::HeartbeatMode:
        return enumDecode(HeartbeatDecodeTexts, value);
    case TypedClass::CountedHex:
        return decodeCountedHex(value);
    }
    return {};
}

std::optional<QByteArray> EncodeTyped(quint16 id, const QString &text)
{
    switch (TypedClassOf(id)) {
    case TypedClass::None:
        return std::nullopt;
    case TypedClass::Text:
        return toGbkExact(text);
    case TypedClass::TextOf8:
        return exactLength(text, 8);
    case TypedClass::TextOf6:
        return exactLength(text, 6);
    case TypedClass::NonEmptyText:
        if (text.isEmpty())
            return std::nullopt;
        return toGbkExact(text);
    case TypedClass::Byte:
        return asByte(decimal(text, 255));
    case TypedClass::Level:
        return asByte(decimalLowByte(text));
    case TypedClass::WordUpTo6500:
        return asWord(decimal(text, 6500));
    case TypedClass::Word:
        return asWord(decimal(text, 65535));
    case TypedClass::IPv4:
        return encodeIPv4(text);
    case TypedClass::Switch:
        return enumEncode(SwitchTexts, text);
    case TypedClass::Protocol:
        return enumEncode(ProtocolTexts, text);
    case TypedClass::HeartbeatMode:
        return enumEncode(HeartbeatEncodeTexts, text);
    case TypedClass::CountedHex:
        return encodeCountedHex(text);
    }
    return std::nullopt;
}
