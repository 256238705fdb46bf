#pragma once

#include "core/actionerror.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Outcome codes of one command/reply exchange.
namespace FrameResult
{
constexpr int Acknowledged = 0; // acknowledgement word 0x00F0
constexpr int Refused = -1;     // acknowledgement word 0x00F1
constexpr int NoReply = -2;     // nothing received, or the length is not the expected one
constexpr int BadHeader = -3;   // the reply does not begin with AA 55
constexpr int BadChecksum = -4; // checksum mismatch, or a reply cut short of its length field
constexpr int LinkClosed = -5;  // no link to send on
constexpr int UnknownWord = -6; // an acknowledgement word other than F0/F1, or an unexpected reply word
constexpr int Echo = -7;        // the reply is byte for byte the request just sent: the line's echo
} // namespace FrameResult

constexpr quint16 AckAccepted = 0x00F0;
constexpr quint16 AckRefused = 0x00F1;

// Pure frame building and reply checking. The checks never read past the bytes they are given.

// Prefix bytes from the text of PrevCmd(): one byte per pair of digits, a last odd one ignored.
// Nothing when the text holds a character that is no hex digit.
std::optional<QByteArray> PrefixFromText(const QString &text);

// The length field counts itself, the prefix, the command word and the data in 16 bits.
constexpr qsizetype MaxFrameLengthField = 0xFFFF;

// A frame whose length does not fit its length field. Sending it anyway would announce a
// wrapped length, and the device would take part of the data for the checksum or for the
// next frame.
class FrameTooLong : public ActionError
{
public:
    explicit FrameTooLong(qsizetype length);
};

// AA 55, length, prefix, command word, data, 16-bit sum of everything from the length field on.
// Throws FrameTooLong when the length exceeds MaxFrameLengthField.
QByteArray FrameBytes(const QByteArray &prefix, quint16 word, const QByteArray &data);

// 16-bit wrapping sum of count bytes starting at offset.
quint16 Sum16(const QByteArray &bytes, qsizetype offset, qsizetype count);

// Big-endian 16-bit value at offset (the caller checks the bounds).
quint16 WordAt(const QByteArray &bytes, qsizetype offset);

// True when the bytes begin with the header AA 55.
bool HasHeader(const QByteArray &bytes);

// True when the bytes, from their first AA 55 on, are exactly one frame whose length field and
// checksum hold: nothing more can belong to the reply.
bool IsCompleteFrame(const QByteArray &bytes);

// Drops everything before the first AA 55 (the reply is left as it is when there is none).
QByteArray SkipToHeader(const QByteArray &reply);

// A line that echoes (a loopback plug, a modem with echo on) hands the request back. Its
// words may pass for a reply's (a read request shares the reply's high byte, a set request
// without data has the acknowledgement's length), so only the whole frame tells them apart:
// the reply, from its first AA 55 on, is byte for byte the request. Never true for an empty
// request (none known).
bool IsEcho(const QByteArray &reply, const QByteArray &request);

// Each check below takes the request that was sent (empty when it is not known); a reply that
// is its echo fails the check.

// Acknowledgement after a frame with a prefix of prefixLength bytes; garbage before the header
// is skipped. An echo gives Echo.
int CheckAck(const QByteArray &reply, int prefixLength, const QByteArray &request = {});
// The short acknowledgement of the work-mode switch: no prefix, length field 4.
int CheckShortAck(const QByteArray &reply, const QByteArray &request = {});

// Status and signal replies: a reply word and one data byte, exactly 9 bytes.
struct CodeByteCheck {
    int value;           // the data byte 0..255, or a negative FrameResult
    bool wrongReplyWord; // the reply carried another reply word, or was the echo (value is UnknownWord)
};
CodeByteCheck CheckCodeByte(const QByteArray &reply, quint16 expectedWord, const QByteArray &request = {});

// Data replies (version, IMEI, clock): the data between the reply word and the checksum,
// or nothing when the reply is not sound or is the echo.
std::optional<QByteArray> CheckData(const QByteArray &reply, bool withPrefix, int prefixLength,
                                    const QByteArray &request = {});
