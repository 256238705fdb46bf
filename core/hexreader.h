#pragma once

#include <QByteArray>
#include <QStringView>
#include <optional>

// The one way hex text is read: what is shown, compared and sent all come from here, so a
// character that is no hex digit is refused everywhere instead of being read as some digit.
// It sits in core so that the script's own helpers read hex as the program does;
// protocol/hex.h brings it along with the other conversions.

// The value of a hex digit, either case; nothing for any other character.
std::optional<quint8> HexDigitValue(QChar c);
// Where the first character that is no hex digit stands; -1 when there is none.
qsizetype FirstNonHexDigit(QStringView text);

// Hex digits to bytes, pair by pair; a last unpaired digit is dropped. Nothing when any
// character, the dropped one included, is no hex digit.
std::optional<QByteArray> ReadHexPairs(QStringView digits);

// One to eight hex digits as a number; nothing for an empty text, a longer one or any
// character that is no hex digit (a blank included).
std::optional<quint32> ReadHexNumber(QStringView digits);
