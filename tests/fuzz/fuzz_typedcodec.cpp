// The built-in parameters' typed codecs both ways. A value of its class's width that the
// editor can show is written back as the same bytes; any text the encoder takes is taken
// again, to the same bytes, once it has been shown.
#include "fuzzsupport.h"
#include "params/typedcodec.h"

#include <QString>
#include <vector>

namespace
{

const std::vector<quint16> &TypedIds()
{
    static const std::vector<quint16> ids = [] {
        std::vector<quint16> list;
        for (int id = 0; id <= 0xFF; ++id)
            if (TypedClassOf(quint16(id)) != TypedClass::None)
                list.push_back(quint16(id));
        return list;
    }();
    return ids;
}

// The value's width for which decoding then encoding gives the bytes back; 0: no such promise
// (texts, whose GBK may not survive, and the heartbeat mode, whose shown texts differ from
// the editor's).
int RoundTripWidth(TypedClass kind, const QByteArray &value)
{
    switch (kind) {
    case TypedClass::Byte:
    case TypedClass::Level:
    case TypedClass::Switch:
    case TypedClass::Protocol:
        return 1;
    case TypedClass::Word:
        return 2;
    case TypedClass::WordUpTo6500:
        return value.size() == 2 && (quint8(value[0]) << 8 | quint8(value[1])) <= 6500 ? 2 : 0;
    case TypedClass::IPv4:
        return 4;
    case TypedClass::CountedHex:
        return value.isEmpty() ? 0 : 1 + quint8(value[0]);
    default:
        return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    EnsureApplication();
    const quint16 id = TypedIds()[data[0] % TypedIds().size()];
    const TypedClass kind = TypedClassOf(id);
    const QByteArray value = FuzzBytes(data + 1, size - 1);

    // Bytes from the device: decoded, and written back where the class promises it.
    const QString shown = DecodeTyped(id, value);
    const std::optional<QByteArray> written = EncodeTyped(id, shown);
    const int width = RoundTripWidth(kind, value);
    if (width > 0 && value.size() == width && !shown.isEmpty())
        FUZZ_CHECK(written == value);

    // Text from the editor: once taken, showing its bytes and taking that again is stable.
    const QString typed = QString::fromUtf8(value);
    if (const std::optional<QByteArray> bytes = EncodeTyped(id, typed);
        bytes && kind != TypedClass::HeartbeatMode) {
        const std::optional<QByteArray> again = EncodeTyped(id, DecodeTyped(id, *bytes));
        FUZZ_CHECK(again == bytes);
    }
    return 0;
}
