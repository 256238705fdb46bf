#pragma once

#include <QByteArray>
#include <QList>

// One command frame as the device sees it.
struct SimFrame {
    QByteArray prefix;
    quint16 word = 0;
    QByteArray data;
};

// What a stretch of received bytes turned out to be.
struct Received {
    enum Kind {
        Frame,       // a complete frame with a sound checksum
        Transparent, // bytes outside any frame, to be carried as user data
        Corrupt,     // a complete frame whose checksum does not match; dropped
    };
    Kind kind;
    QByteArray bytes; // the raw bytes (all kinds)
    SimFrame frame;   // Frame only
};

// Cuts the byte stream of a link into frames and transparent data. A frame may arrive in any
// number of pieces; bytes before a header are transparent data; a header whose length field
// cannot be right is taken as data and the search goes on at the next AA 55.
class FrameAssembler
{
public:
    static constexpr int MaxFrameLength = 4096;

    explicit FrameAssembler(int prefixLength) : prefixLength_(prefixLength) {}

    QList<Received> feed(const QByteArray &bytes);
    // Bytes held back waiting for the rest of a frame.
    bool hasPending() const { return !buffer_.isEmpty(); }
    // Gives up on an unfinished frame: its bytes become transparent data.
    QByteArray takePending();

private:
    QByteArray buffer_;
    int prefixLength_;
};
