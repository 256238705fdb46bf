/*
 * Keeps a buffer across feed calls and splits it into transparent runs, good frames and corrupt
 * frames. A frame is the header, a 2-byte length at offset 2 counting itself, the prefix, the word
 * and the data, then a 2-byte sum, so it spans length+4 bytes.
 */
#include "sim/frameassembler.h"

#include "protocol/frame.h"

static const QByteArray Header = QByteArrayLiteral("\xAA\x55");

QList<Received> FrameAssembler::feed(const QByteArray &bytes)
{
    buffer_.append(bytes);
    QList<Received> out;
    auto emitTransparent = [&](qsizetype count) {
        if (count <= 0)
            return;
        // Neighbouring transparent runs are merged into one entry.
        if (!out.isEmpty() && out.last().kind == Received::Transparent)
            out.last().bytes.append(buffer_.left(count));
        else
            out.append({Received::Transparent, buffer_.left(count), {}});
        buffer_.remove(0, count);
    };

    while (!buffer_.isEmpty()) {
        const qsizetype header = buffer_.indexOf(Header);
        if (header < 0) {
            // A last AA may be the first half of a header still on its way.
            const bool halfHeader = quint8(buffer_.back()) == 0xAA;
            emitTransparent(buffer_.size() - (halfHeader ? 1 : 0));
            break;
        }
        emitTransparent(header);
        if (buffer_.size() < 4)
            break;
        const int length = WordAt(buffer_, 2);
        // The least length covers the length field, prefix and word: with no prefix, a length of 3
        // is rejected.
        if (length < prefixLength_ + 4 || length > MaxFrameLength) {
            emitTransparent(1); // not a frame after all: resynchronise after this AA
            continue;
        }
        if (buffer_.size() < length + 4)
            break;
        const QByteArray raw = buffer_.left(length + 4);
        buffer_.remove(0, length + 4);
        // A corrupt frame is removed whole; the search does not restart inside it.
        if (Sum16(raw, 2, length) != WordAt(raw, length + 2)) {
            out.append({Received::Corrupt, raw, {}});
            continue;
        }
        SimFrame frame;
        frame.prefix = raw.mid(4, prefixLength_);
        frame.word = WordAt(raw, 4 + prefixLength_);
        frame.data = raw.mid(6 + prefixLength_, length - 4 - prefixLength_);
        out.append({Received::Frame, raw, frame});
    }
    return out;
}

QByteArray FrameAssembler::takePending()
{
    QByteArray pending;
    pending.swap(buffer_);
    return pending;
}
