// Every reply check on arbitrary bytes: none reads past the reply or gives a result outside
// its codes, and a frame built by FrameBytes passes the checks with its own data.
#include "fuzzsupport.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

namespace
{

bool IsResultCode(int code)
{
    return code <= FrameResult::Acknowledged && code >= FrameResult::UnknownWord &&
           code != FrameResult::LinkClosed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // The first byte chooses the prefix length, the next two the expected reply word.
    const int prefixLength = data[0] % 8;
    const quint16 expectedWord = quint16(data[1] << 8 | data[2]);
    const QByteArray reply(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    FUZZ_CHECK(IsResultCode(CheckAck(reply, prefixLength)));
    FUZZ_CHECK(IsResultCode(CheckShortAck(reply)));

    const CodeByteCheck code = CheckCodeByte(reply, expectedWord);
    FUZZ_CHECK(code.value <= 255 && (code.value >= 0 || IsResultCode(code.value)));
    FUZZ_CHECK(!code.wrongReplyWord || code.value == FrameResult::UnknownWord);

    for (const bool withPrefix : {false, true})
        if (const std::optional<QByteArray> body = CheckData(reply, withPrefix, prefixLength))
            FUZZ_CHECK(body->size() + 8 <= reply.size());

    const QByteArray skipped = SkipToHeader(reply);
    FUZZ_CHECK(skipped.size() <= reply.size() && reply.endsWith(skipped));

    // The same bytes as the prefix and data of a sound frame: every check accepts it.
    const QByteArray prefix = reply.left(prefixLength);
    const QByteArray body = reply.mid(prefix.size());
    if (body.size() + prefix.size() + 4 <= 0xFFFF) {
        const QByteArray frame = FrameBytes(prefix, expectedWord, body);
        FUZZ_CHECK(CheckData(frame, true, int(prefix.size())) == body);
        const QByteArray ack = FrameBytes(prefix, AckAccepted, {});
        FUZZ_CHECK(CheckAck(QByteArray("\x55\xAA\x00", 3) + ack, int(prefix.size())) ==
                   FrameResult::Acknowledged);
        if (body.size() == 1 && prefix.isEmpty())
            FUZZ_CHECK(CheckCodeByte(frame, expectedWord).value == quint8(body[0]));
    }
    return 0;
}
