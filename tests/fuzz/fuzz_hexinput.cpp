// The transparent test's hex input on arbitrary text, and its rendering of arbitrary bytes:
// bytes shown as spaced hex read back as the same bytes, and a line with its CRC appended
// checks out.
#include "consoles/hexinput.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureApplication();
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = QString::fromUtf8(bytes);

    const QByteArray decoded = DecodeHexInput(text);
    FUZZ_CHECK(decoded.size() <= text.size() / 2);
    FUZZ_CHECK(ModbusCrc16(DecodeHexInput(AppendModbusCrc(text))) == 0);
    (void)TextInputBytes(text);

    FUZZ_CHECK(DecodeHexInput(SpacedHex(bytes)) == bytes);
    return 0;
}
