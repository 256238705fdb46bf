#pragma once

#include <QByteArray>
#include <QString>

// Hex conversions used throughout the program.
QString ByteToHex(quint8 value);                                 // two upper-case digits
QString BytesToHex(const QByteArray &bytes);                     // no separators
quint32 HexToInt(const QString &text);                           // a blank counts as 0; empty gives 0
QByteArray WordToBytes(quint16 value);                           // high byte, then low byte
QString HexTrace(const QString &label, const QByteArray &bytes); // label, then "XX " per byte

// A command word written as hex text (what GetCmd returns): characters 1-2 the high byte,
// 3-4 the low byte; later characters are ignored and a missing pair counts as 0.
quint16 CommandWordFromText(const QString &text);

// Hex digits to bytes, pair by pair with HexToInt; a final unpaired digit is dropped.
QByteArray HexPairsToBytes(const QString &digits);
