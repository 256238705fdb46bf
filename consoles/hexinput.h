#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// How the transparent test reads its input box and shows its lines.
enum class InputMode {
    Text, // the input's characters are the data
    Hex,  // the input is hex digits; lines carry a hex rendering of their bytes
};

// Hex input: every blank and line break (LF, CR LF, CR) is removed, the rest is cut into pairs
// from the start (a last odd character is dropped) and each pair becomes one byte by HexToInt.
QByteArray DecodeHexInput(const QString &text);

// Text input: the GBK bytes of the text. A line break typed into the box goes out as CR LF,
// whatever the text widget stores for it.
QByteArray TextInputBytes(const QString &text);

// Characters the input box accepts while in hex mode: hex digits and backspace.
bool IsHexInputChar(QChar c);

// CRC-16/MODBUS: reflected polynomial 0xA001, register starts at 0xFFFF, no final xor.
quint16 ModbusCrc16(const QByteArray &bytes);

// Reads the text as hex input (in either mode), appends the CRC low byte first and returns
// the whole as packed upper-case hex: 01 03 00 00 00 01 gives 010300000001840A.
QString AppendModbusCrc(const QString &text);

// Each byte as two upper-case digits and a blank: 01 03 gives "01 03 ".
QString SpacedHex(const QByteArray &bytes);
