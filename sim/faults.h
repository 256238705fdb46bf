#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <random>

// Misbehaviour the simulator can be told to show, for testing the tool's error paths.
struct Faults {
    bool silent = false;         // frames get no reply at all
    bool refuse = false;         // every command is refused (acknowledgement word 00F1)
    bool badSum = false;         // replies carry a wrong checksum
    bool stray = false;          // a line of text goes out before each reply
    bool split = false;          // replies go out in three pieces, SplitGapMs apart
    bool echo = false;           // every frame comes back as it was sent (a loopback plug, a modem echoing)
    int ackAfter = 0;            // the work-mode switch is answered only from this attempt on
    bool wrongWord = false;      // status and signal reads are answered with another reply word
    QList<quint16> refuseParams; // writes of these parameter ids are refused
    QList<quint16> dropParams;   // writes of these ids are acknowledged but not stored
    QList<quint16> alterParams;  // writes of these ids are acknowledged, stored with the last byte changed
    int turnaroundMs = 0;        // every reply goes out this long after its request
    int noisePercent = 0;        // line noise: see ShapeReply

    static constexpr int SplitGapMs = 300;
    // The noise stays within the tool's reply waits: a delay well inside the shortest
    // first-byte wait, and gaps that now and then outlast the quiet gap ending a reply.
    static constexpr int NoiseMaxDelayMs = 200;
    static constexpr int NoiseMaxGapMs = 500;
    static constexpr int NoiseMaxPieces = 5;
};

// Applies one fault word: "silent", "refuse", "badsum", "stray", "split", "echo", "wrong-word",
// "ack-after N", "refuse-param ID", "drop-param ID", "alter-param ID" (ids in hex), "turnaround MS",
// "noise PERCENT" or "none" (clears them all). Returns false with a reason for anything else.
bool ApplyFault(Faults &faults, const QString &words, QString *error);

// The text that the stray fault puts before a reply; it holds no frame header.
inline const QByteArray StrayLine = QByteArrayLiteral("\r\n+STRAY: 1\r\n");

// One piece of a reply and how long after the previous piece it goes out.
struct ReplyPiece {
    int delayMs;
    QByteArray bytes;
};

// Where the noise fault draws from; seeded, so a noisy run can be repeated.
using NoiseRandom = std::mt19937;

// A reply as it leaves the device under the faults (silence and refusal are decided earlier).
// Under the noise fault every reply waits a random 0..NoiseMaxDelayMs more, and PERCENT of them
// each are cut into 2..NoiseMaxPieces pieces with random gaps, and corrupted (one byte flipped
// or the reply cut short, the rest never sent); the draws come from noise, and without one
// there is no noise.
QList<ReplyPiece> ShapeReply(QByteArray reply, const Faults &faults, NoiseRandom *noise = nullptr);
