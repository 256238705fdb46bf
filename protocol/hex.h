#pragma once

#include "core/hexreader.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Hex conversions used throughout the program.
QString ByteToHex(quint8 value);                                 // two upper-case digits
QString BytesToHex(const QByteArray &bytes);                     // no separators
QByteArray WordToBytes(quint16 value);                           // high byte, then low byte
QString HexTrace(const QString &label, const QByteArray &bytes); // label, then "XX " per byte

// A command word written as hex text (what GetCmd returns): characters 1-2 the high byte,
// 3-4 the low byte; later characters are ignored and a missing pair counts as 0. Nothing when
// one of the first four characters is no hex digit.
std::optional<quint16> CommandWordFromText(QStringView text);
