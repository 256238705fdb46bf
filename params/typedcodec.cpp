/*
 * Converts the built-in parameters' raw device bytes to display text and user text back to bytes,
 * by the class the catalogue gives each ParamId. DecodeTyped and EncodeTyped both look the id up,
 * then switch on the same classes, handing each to a small helper below: enum tables, big-endian
 * numbers, dotted addresses, counted hex and GBK texts. Decoding never fails; it shows what the
 * bytes allow. Encoding gives nothing for any text its class refuses, so the caller can refuse it
 * before sending.
 */
#include "params/typedcodec.h"

#include "core/gbk.h"
#include "core/serialchoices.h"
#include "protocol/hex.h"

#include <QStringList>

namespace
{

QString enumDecode(std::span<const EnumChoice> choices, const QByteArray &value)
{
    if (value.isEmpty())
        return {};
    // Only the first byte is compared, so extra bytes are ignored; no matching choice shows empty.
    for (const EnumChoice &choice : choices)
        if (choice.value == quint8(value[0]))
            return ChoiceText(choice.shown);
    return {};
}

std::optional<QByteArray> enumEncode(std::span<const EnumChoice> choices, const QString &text)
{
    // Encoding matches the offered text while decoding shows the shown text, so the two lookups
    // use different fields of a choice.
    for (const EnumChoice &choice : choices)
        if (text == ChoiceText(choice.offered))
            return QByteArray(1, char(choice.value));
    return std::nullopt;
}

// The number formed by the bytes present, high byte first.
quint32 bigEndian(const QByteArray &bytes)
{
    quint32 value = 0;
    // Example: bytes 01 2C give 0x012C = 300. Callers pass at most two bytes, so the shift cannot
    // lose bits.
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
    // Leading zeros are accepted ("0007" gives 7). Checking after each digit keeps the value below
    // max+9 times ten, well inside 64 bits.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Example with max 255: "300" runs 3, 30, 300 and is refused at the third digit.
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
        // Reducing at every step keeps the value small for any length. Example: "300" runs 3, 30,
        // then 300 % 256 = 44.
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
    // Exactly four parts; an empty part such as in "1..2.3" fails in decimal.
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
    // Only the first four bytes are shown; a shorter value shows fewer parts.
    for (char b : value.left(4))
        parts << QString::number(quint8(b));
    return parts.join(QLatin1Char('.'));
}

std::optional<QByteArray> encodeCountedHex(const QString &text)
{
    // An empty or one-character text encodes as a single zero count byte with no digits.
    if (text.size() < 2)
        return QByteArray(1, '\0');
    const std::optional<QByteArray> digits = ReadHexPairs(text);
    // The count is one byte, so more than 255 data bytes cannot be described. Example: "0A0B"
    // gives 02 0A 0B.
    if (!digits || digits->size() > 255)
        return std::nullopt;
    return QByteArray(1, char(digits->size())) + *digits;
}

QString decodeCountedHex(const QByteArray &value)
{
    if (value.isEmpty())
        return {};
    const int count = quint8(value[0]);
    // mid stops at the value's end, so a count larger than the bytes present shows only those
    // present.
    return BytesToHex(value.mid(1, count));
}

std::optional<QByteArray> exactLength(const QString &text, qsizetype length)
{
    std::optional<QByteArray> bytes = toGbkExact(text);
    // A text GBK cannot hold stays nullopt; the length compares GBK bytes, not characters.
    if (bytes && bytes->size() != length)
        return std::nullopt;
    return bytes;
}

} // namespace

TypedClass TypedClassOf(quint16 id)
{
    const CatalogueEntry *entry = FindCatalogueEntry(id);
    return entry ? entry->kind : TypedClass::None;
}

QString DecodeTyped(quint16 id, const QByteArray &value)
{
    const CatalogueEntry *entry = FindCatalogueEntry(id);
    if (!entry)
        return {};
    switch (entry->kind) {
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
    case TypedClass::Protocol:
    case TypedClass::HeartbeatMode:
        return enumDecode(entry->editor.choices, value);
    case TypedClass::CountedHex:
        return decodeCountedHex(value);
    }
    // Reached only for a kind value outside the listed enumerators.
    return {};
}

std::optional<QByteArray> EncodeTyped(quint16 id, const QString &text)
{
    const CatalogueEntry *entry = FindCatalogueEntry(id);
    if (!entry)
        return std::nullopt;
    switch (entry->kind) {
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
    case TypedClass::Protocol:
    case TypedClass::HeartbeatMode:
        return enumEncode(entry->editor.choices, text);
    case TypedClass::CountedHex:
        return encodeCountedHex(text);
    }
    // Reached only for a kind value outside the listed enumerators.
    return std::nullopt;
}
