// The transparent test's hex input on arbitrary text, and its rendering of arbitrary bytes:
// input is refused exactly when it holds a character other than hex digits, blanks and line
// breaks; bytes shown as spaced hex read back as the same bytes, and a line with its CRC
// appended checks out.
#include "consoles/hexinput.h"
#include "fuzzsupport.h"
#include "protocol/hex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EnsureApplication();
    const QByteArray bytes = FuzzBytes(data, size);
    const QString text = QString::fromUtf8(bytes);

    bool onlyHexInput = true;
    for (QChar c : text)
        onlyHexInput =
            onlyHexInput && (HexDigitValue(c) || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n');
    const std::optional<QByteArray> decoded = DecodeHexInput(text);
    FUZZ_CHECK(decoded.has_value() == onlyHexInput);
    if (decoded) {
        FUZZ_CHECK(decoded->size() <= text.size() / 2);
        const std::optional<QString> withCrc = AppendModbusCrc(text);
        FUZZ_CHECK(withCrc && ModbusCrc16(DecodeHexInput(*withCrc).value_or(QByteArray("x"))) == 0);
    }
    (void)TextInputBytes(text);

    FUZZ_CHECK(DecodeHexInput(SpacedHex(bytes)) == bytes);
    return 0;
}
