/*
 * Parses fault words into a Faults value and applies those faults to outgoing replies. ApplyFault
 * changes one field per call, so faults add up until "none" clears them all. ShapeReply takes a
 * finished reply and returns timed pieces: checksum damage and the stray text first, then, only
 * when a generator is passed, random delay, corruption and scattering, and last the fixed
 * three-way split. Every random choice is taken from the generator passed in, so the same seed
 * repeats a run.
 */
#include "sim/faults.h"

#include <QStringList>
#include <algorithm>

namespace
{
int draw(NoiseRandom &random, int low, int high)
{
    // Inclusive at both ends: draw(r, 1, 4) is 1 plus r() mod 4, so one of 1 to 4.
    return low + int(random() % quint32(high - low + 1));
}

bool chance(NoiseRandom &random, int percent)
{
    return draw(random, 0, 99) < percent;
}

// What a noisy line does to a reply now and then: one byte flipped, or the reply cut short.
QByteArray corrupt(QByteArray reply, NoiseRandom &random)
{
    // Callers pass at least 2 bytes, so the flip position is valid and the cut keeps 1 to size-1
    // bytes: a 10-byte reply keeps 1 to 9.
    if (draw(random, 0, 1) == 0) {
        const int at = draw(random, 0, int(reply.size()) - 1);
        // XOR with a value from 1 to 255 always changes the byte.
        reply[at] = char(quint8(reply[at]) ^ quint8(draw(random, 1, 255)));
        return reply;
    }
    return reply.left(draw(random, 1, int(reply.size()) - 1));
}

// The reply in 2..NoiseMaxPieces pieces, each after a random gap.
QList<ReplyPiece> scatter(const QByteArray &reply, int delayMs, NoiseRandom &random)
{
    // Capping at the reply size leaves enough distinct cut positions: a 3-byte reply with a draw
    // of 5 gets 3 pieces, cut at 1 and 2.
    const int count = std::min(draw(random, 2, Faults::NoiseMaxPieces), int(reply.size()));
    QList<int> cuts;
    while (cuts.size() < count - 1) {
        const int at = draw(random, 1, int(reply.size()) - 1);
        if (!cuts.contains(at))
            cuts.append(at);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.append(int(reply.size()));
    QList<ReplyPiece> pieces;
    int from = 0;
    for (const int to : std::as_const(cuts)) {
        // The first piece keeps the reply's delay; each later piece waits a random gap after the
        // one before.
        pieces.append({pieces.isEmpty() ? delayMs : draw(random, 0, Faults::NoiseMaxGapMs),
                       reply.mid(from, to - from)});
        from = to;
    }
    return pieces;
}
} // namespace

bool ApplyFault(Faults &faults, const QString &words, QString *error)
{
    const QStringList parts = words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString name = parts.value(0).toLower();
    // A one-word flag is only ever set; only "none" clears it, by resetting every field.
    if (parts.size() == 1) {
        if (name == "none") {
            faults = Faults{};
            return true;
        }
        bool *flag = name == "silent"       ? &faults.silent
                     : name == "refuse"     ? &faults.refuse
                     : name == "badsum"     ? &faults.badSum
                     : name == "stray"      ? &faults.stray
                     : name == "split"      ? &faults.split
                     : name == "echo"       ? &faults.echo
                     : name == "wrong-word" ? &faults.wrongWord
                                            : nullptr;
        if (flag) {
            *flag = true;
            return true;
        }
    }
    if (name == "ack-after" && parts.size() == 2) {
        bool ok = false;
        const int attempt = parts[1].toInt(&ok);
        if (ok && attempt >= 0) {
            faults.ackAfter = attempt;
            return true;
        }
    }
    if (name == "turnaround" && parts.size() == 2) {
        bool ok = false;
        const int ms = parts[1].toInt(&ok);
        if (ok && ms >= 0 && ms <= 60000) {
            faults.turnaroundMs = ms;
            return true;
        }
    }
    if (name == "noise" && parts.size() == 2) {
        bool ok = false;
        const int percent = parts[1].toInt(&ok);
        if (ok && percent >= 0 && percent <= 100) {
            faults.noisePercent = percent;
            return true;
        }
    }
    QList<quint16> *ids = name == "refuse-param"  ? &faults.refuseParams
                          : name == "drop-param"  ? &faults.dropParams
                          : name == "alter-param" ? &faults.alterParams
                                                  : nullptr;
    if (ids && parts.size() == 2) {
        bool ok = false;
        // Ids are hex, so "alter-param 1a" adds 0x001A; a repeated id is appended again.
        const uint id = parts[1].toUInt(&ok, 16);
        if (ok && id <= 0xFFFF) {
            ids->append(quint16(id));
            return true;
        }
    }
    if (error)
        *error =
            QStringLiteral(
                "unknown fault \"%1\" (silent, refuse, badsum, stray, split, echo, wrong-word, "
                "ack-after N, refuse-param ID, drop-param ID, alter-param ID, turnaround MS, noise PERCENT, "
                "none)")
                .arg(words.simplified());
    return false;
}

QList<ReplyPiece> ShapeReply(QByteArray reply, const Faults &faults, NoiseRandom *noise)
{
    if (reply.isEmpty())
        return {};
    // The last byte is raised by one, wrapping 0xFF to 0x00.
    if (faults.badSum)
        reply[reply.size() - 1] = char(quint8(reply.back()) + 1);
    // The stray text is added before noise and splitting, so it counts in the size and can be cut
    // or corrupted with the reply.
    if (faults.stray)
        reply.prepend(StrayLine);
    int delayMs = faults.turnaroundMs;
    if (noise && faults.noisePercent > 0 && reply.size() >= 2) {
        delayMs += draw(*noise, 0, Faults::NoiseMaxDelayMs);
        if (chance(*noise, faults.noisePercent))
            reply = corrupt(reply, *noise);
        // Scattering is skipped under split so the fixed pattern applies; the size is checked
        // again because corruption can leave a single byte.
        if (!faults.split && reply.size() >= 2 && chance(*noise, faults.noisePercent))
            return scatter(reply, delayMs, *noise);
    }
    if (!faults.split || reply.size() < 3)
        return {{delayMs, reply}};
    // Example: 10 bytes split into pieces of 3, 3 and 4; the last piece takes the remainder.
    const qsizetype third = reply.size() / 3;
    return {{delayMs, reply.left(third)},
            {Faults::SplitGapMs, reply.mid(third, third)},
            {Faults::SplitGapMs, reply.mid(2 * third)}};
}
