#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

// How the transparent test reads its input box and shows its lines.
enum class InputMode {
    Text, // the input's characters are the data
    Hex,  // the input is hex digits; lines carry a hex rendering of their bytes
};

// Hex input: every blank (space, tab) and line break (LF, CR LF, CR) is removed, the rest is cut
// into pairs from the start (a last odd digit is dropped) and each pair becomes one byte.
// Nothing when any other character is left: a comma or a "0x" is refused, never sent as zeros.
std::optional<QByteArray> DecodeHexInput(const QString &text);

// The message for hex input that holds a character other than hex digits, blanks and line breaks.
QString InvalidHexInputMessage();

// Text input: the GBK bytes of the text. A line break typed into the box goes out as CR LF,
// whatever the text widget stores for it.
QByteArray TextInputBytes(const QString &text);

// Characters the input box accepts while in hex mode: hex digits and backspace.
bool IsHexInputChar(QChar c);

// CRC-16/MODBUS: reflected polynomial 0xA001, register starts at 0xFFFF, no final xor.
quint16 ModbusCrc16(const QByteArray &bytes);

// Reads the text as hex input (in either mode), appends the CRC low byte first and returns
// the whole as packed upper-case hex: 01 03 00 00 00 01 gives 010300000001840A. Nothing when
// the text is not hex input.
std::optional<QString> AppendModbusCrc(const QString &text);

// Each byte as two upper-case digits and a blank: 01 03 gives "01 03 ".
QString SpacedHex(const QByteArray &bytes);
