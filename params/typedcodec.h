#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The fixed conversions of the built-in parameters, chosen by ParamId. Pure functions.
enum class TypedClass {
    None,    // not a built-in parameter
    Text,    // any bytes as text
    TextOf8, // exactly 8 bytes when written
    TextOf6, // exactly 6 bytes when written
    NonEmptyText,
    Byte,  // 0..255
    Level, // any decimal number, written as its low 8 bits
    WordUpTo6500,
    Word, // 0..65535
    IPv4,
    Switch,   // 开 / 关
    Protocol, // TCP-HUX, UDP-HUX, TCP Client, UDP Master
    HeartbeatMode,
    CountedHex, // a count byte, then that many bytes shown as hex digits
};

TypedClass TypedClassOf(quint16 id);

// The text shown for a value read from the device. Texts are GBK. A value shorter than its
// class expects shows what is there (one byte of a word is its number, three bytes of an
// address show three parts); nothing is read past its end, and an empty value shows empty.
QString DecodeTyped(quint16 id, const QByteArray &value);

// The bytes written for the text the user entered, or nothing when the text is invalid.
// Numbers are unsigned decimal digits only: a sign, blanks or another base make them invalid.
// Texts are written as GBK; a text holding a character GBK lacks is invalid, and its
// length counts GBK bytes, as the device sees them. Counted hex takes hex digits only
// (either case) and at most 255 bytes, since the count must fit its byte.
std::optional<QByteArray> EncodeTyped(quint16 id, const QString &text);
