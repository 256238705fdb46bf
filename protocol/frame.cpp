/*
 * Builds command frames and checks device replies against them. A frame is AA 55, a big-endian
 * length field, an optional prefix, a command word, data and a 16-bit sum. FrameBytes writes it
 * with WordToBytes and Sum16, and the checks read it back with WordAt and Sum16. Each reply check
 * first rules out an empty reply, a missing header and the line's echo of the request. It then
 * lets checkSum verify the length field and the sum before it reads a word or data, and reports
 * through the FrameResult codes.
 */
#include "protocol/frame.h"

#include "protocol/hex.h"

#include <QCoreApplication>

std::optional<QByteArray> PrefixFromText(const QString &text)
{
    return ReadHexPairs(text);
}

quint16 Sum16(const QByteArray &bytes, qsizetype offset, qsizetype count)
{
    quint16 sum = 0;
    // Bytes are added as unsigned and the sum wraps modulo 65536: FF plus 02 gives 0101.
    for (qsizetype i = offset; i < offset + count; ++i)
        sum = quint16(sum + quint8(bytes[i]));
    return sum;
}

quint16 WordAt(const QByteArray &bytes, qsizetype offset)
{
    return quint16(quint8(bytes[offset]) << 8 | quint8(bytes[offset + 1]));
}

FrameTooLong::FrameTooLong(qsizetype length)
    : ActionError(QCoreApplication::translate(
                      "Frame", "命令帧过长：长度 %1 字节超过帧长度字段所能表示的 %2 字节，未发送")
                      .arg(length)
                      .arg(MaxFrameLengthField))
{
}

QByteArray FrameBytes(const QByteArray &prefix, quint16 word, const QByteArray &data)
{
    // The length field counts itself (2), the prefix, the word (2) and the data, but not the
    // header or the checksum: a 2-byte prefix and 3 data bytes give 9, and the finished frame is
    // 13 bytes, length + 4.
    const qsizetype length = data.size() + prefix.size() + 4;
    if (length > MaxFrameLengthField)
        throw FrameTooLong(length);
    QByteArray frame;
    frame.reserve(length + 4);
    frame.append(char(0xAA));
    frame.append(char(0x55));
    frame.append(WordToBytes(quint16(length)));
    frame.append(prefix);
    frame.append(WordToBytes(word));
    frame.append(data);
    // The frame now holds length + 2 bytes, so the sum covers exactly the length field's span from
    // offset 2.
    frame.append(WordToBytes(Sum16(frame, 2, frame.size() - 2)));
    return frame;
}

QByteArray SkipToHeader(const QByteArray &reply)
{
    const qsizetype at = reply.indexOf(QByteArrayLiteral("\xAA\x55"));
    // A header already at offset 0, or none at all (-1), returns the reply unchanged.
    return at > 0 ? reply.mid(at) : reply;
}

bool IsEcho(const QByteArray &reply, const QByteArray &request)
{
    return !request.isEmpty() && SkipToHeader(reply) == request;
}

bool HasHeader(const QByteArray &reply)
{
    return reply.size() >= 2 && quint8(reply[0]) == 0xAA && quint8(reply[1]) == 0x55;
}

bool IsCompleteFrame(const QByteArray &bytes)
{
    const QByteArray frame = SkipToHeader(bytes);
    // Eight bytes is the smallest frame: header, length, word and checksum, with no prefix or
    // data.
    if (!HasHeader(frame) || frame.size() < 8)
        return false;
    const qsizetype size = frame.size();
    return qsizetype(WordAt(frame, 2)) + 4 == size && Sum16(frame, 2, size - 4) == WordAt(frame, size - 2);
}

// The length field L and a checksum that matches over the L bytes from offset 2.
// A reply shorter than L + 4 bytes cannot be verified and counts as a checksum failure.
static int checkSum(const QByteArray &reply, int *length)
{
    if (reply.size() < 4)
        return FrameResult::BadChecksum;
    const int l = WordAt(reply, 2);
    // Together with the check above, this keeps the read of the checksum at l + 2 and l + 3 inside
    // the reply.
    if (reply.size() < l + 4)
        return FrameResult::BadChecksum;
    if (Sum16(reply, 2, l) != WordAt(reply, l + 2))
        return FrameResult::BadChecksum;
    *length = l;
    return FrameResult::Acknowledged;
}

static int ackWord(quint16 word)
{
    if (word == AckAccepted)
        return FrameResult::Acknowledged;
    if (word == AckRefused)
        return FrameResult::Refused;
    return FrameResult::UnknownWord;
}

static int checkAckAt(const QByteArray &received, const QByteArray &request, int expectedLength,
                      int wordOffset)
{
    if (received.isEmpty())
        return FrameResult::NoReply;
    if (IsEcho(received, request))
        return FrameResult::Echo;
    const QByteArray reply = SkipToHeader(received);
    if (!HasHeader(reply))
        return FrameResult::BadHeader;
    int length = 0;
    if (const int sum = checkSum(reply, &length); sum != 0)
        return sum;
    if (length != expectedLength)
        return FrameResult::NoReply;
    return ackWord(WordAt(reply, wordOffset));
}

int CheckAck(const QByteArray &reply, int prefixLength, const QByteArray &request)
{
    // Length field and word offset coincide: with a 3-byte prefix the acknowledgement has length 7
    // and its word at offset 7, after the header, the length and the prefix.
    return checkAckAt(reply, request, prefixLength + 4, prefixLength + 4);
}

int CheckShortAck(const QByteArray &reply, const QByteArray &request)
{
    return checkAckAt(reply, request, 4, 4);
}

CodeByteCheck CheckCodeByte(const QByteArray &reply, quint16 expectedWord, const QByteArray &request)
{
    if (reply.isEmpty())
        return {FrameResult::NoReply, false};
    if (!HasHeader(reply))
        return {FrameResult::BadHeader, false};
    // The echo is answered like a reply with another word, whatever word the request had.
    if (IsEcho(reply, request))
        return {FrameResult::UnknownWord, true};
    if (reply.size() < 6)
        return {FrameResult::BadChecksum, false};
    if (WordAt(reply, 4) != expectedWord)
        return {FrameResult::UnknownWord, true};
    int length = 0;
    if (const int sum = checkSum(reply, &length); sum != 0)
        return {sum, false};
    if (reply.size() != 9)
        return {FrameResult::NoReply, false};
    // A 9-byte reply has length field 5 and its one data byte at offset 6, between the word and
    // the checksum.
    return {quint8(reply[6]), false};
}

std::optional<QByteArray> CheckData(const QByteArray &reply, bool withPrefix, int prefixLength,
                                    const QByteArray &request)
{
    if (!HasHeader(reply) || IsEcho(reply, request))
        return std::nullopt;
    int length = 0;
    if (checkSum(reply, &length) != 0)
        return std::nullopt;
    const int offset = withPrefix ? prefixLength + 6 : 6;
    // With a 2-byte prefix and length field 10, the data is the 4 bytes from offset 8; since
    // checkSum saw at least L + 4 bytes, the slice ends inside the reply.
    const int size = withPrefix ? length - 4 - prefixLength : length - 4;
    if (size < 0)
        return std::nullopt;
    return reply.mid(offset, size);
}
