/*
 * Builds the simulated device's replies to command frames. CommandTable maps command words to
 * named handlers; each handler reads or changes the SimDevice it is given and returns the reply
 * bytes, an empty array meaning no reply at all. Fixed words are entered first and the script's
 * words are written over them with insert_or_assign, so a script word equal to a fixed one takes
 * that slot. IsParamWord accepts the words 0x0001 to 0x6FFF, which WriteParamCommand stores as
 * parameter ids. AckReply repeats the request's prefix, while ShortAckReply sends none.
 */
#include "sim/commands.h"

#include "protocol/devicecommands.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

// Each handler answers one command; the device's shared state lives in SimDevice.

QByteArray AckReply(const SimFrame &frame, quint16 word)
{
    return FrameBytes(frame.prefix, word, {});
}
QByteArray ShortAckReply(quint16 word)
{
    return FrameBytes({}, word, {});
}

static QByteArray refused(const SimFrame &frame)
{
    return AckReply(frame, AckRefused);
}

static QByteArray selectChannel(SimDevice &device, const SimFrame &frame)
{
    if (frame.data.size() != 1)
        return refused(frame);
    device.channel = quint8(frame.data[0]);
    return AckReply(frame);
}

static QByteArray switchWorkMode(SimDevice &device, const SimFrame &frame)
{
    // The data must be one mode byte followed by bytes equal to ModeToken; the refusal uses the
    // short form, with no prefix, like the acknowledgement.
    if (frame.data.size() != 14 || frame.data.mid(1) != QByteArray(ModeToken))
        return ShortAckReply(AckRefused);
    // A DTU listens for the switch only for a moment after power-up: the first attempts go unheard.
    if (++device.modeSwitchAttempts < device.faults.ackAfter)
        return {};
    device.modeSwitchAttempts = 0;
    device.workMode = quint8(frame.data[0]);
    return ShortAckReply();
}

static QByteArray reset(SimDevice &device, const SimFrame &frame)
{
    // Only the work mode is cleared; parameters, channel and status are kept.
    device.workMode = 0;
    return AckReply(frame);
}

static QByteArray restoreDefaults(SimDevice &device, const SimFrame &frame)
{
    device.params = device.defaults;
    return AckReply(frame);
}

static QByteArray getStatus(SimDevice &device, const SimFrame &)
{
    // With wrongWord set, 0xE005 goes out instead of 0xE004, so the tool receives a reply word it
    // did not expect; the single data byte is the status.
    return FrameBytes({}, device.faults.wrongWord ? 0xE005 : 0xE004, QByteArray(1, char(device.status)));
}

static QByteArray setStatus(SimDevice &device, const SimFrame &frame)
{
    if (frame.data.size() != 1)
        return refused(frame);
    device.status = quint8(frame.data[0]);
    return AckReply(frame);
}

static QByteArray getCsq(SimDevice &device, const SimFrame &)
{
    return FrameBytes({}, device.faults.wrongWord ? 0xE024 : 0xE023, QByteArray(1, char(device.csq)));
}

static QByteArray getVersion(SimDevice &device, const SimFrame &frame)
{
    return FrameBytes(frame.prefix, frame.word, device.version);
}

static QByteArray getImei(SimDevice &device, const SimFrame &)
{
    return FrameBytes({}, CmdGetImei, device.imei);
}

static QByteArray getClock(SimDevice &device, const SimFrame &frame)
{
    return FrameBytes({}, frame.word, device.clockText().toLatin1());
}

static QByteArray setClock(SimDevice &device, const SimFrame &frame)
{
    return device.setClock(QString::fromLatin1(frame.data)) ? AckReply(frame) : refused(frame);
}

// Records of N (2 bytes, counting the id and the value), id, value for each requested id the
// device knows; an empty request asks for everything.
static QByteArray readParams(SimDevice &device, const SimFrame &frame)
{
    const ParamValues &values = device.currentParams();
    QList<quint16> ids;
    // The request holds 2-byte ids; a trailing odd byte is ignored, so 5 data bytes give ids at
    // offsets 0 and 2.
    for (qsizetype i = 0; i + 1 < frame.data.size(); i += 2)
        ids.append(WordAt(frame.data, i));
    // An empty request asks for every id held, in the container's iteration order.
    if (frame.data.isEmpty())
        for (const auto &entry : values)
            ids.append(entry.first);

    QByteArray records;
    for (const quint16 id : ids) {
        const auto found = values.find(id);
        // Ids the device does not hold are left out of the reply without any error.
        if (found == values.end())
            continue;
        const QByteArray record = WordToBytes(id) + found->second;
        // Each record costs its size plus 2 length bytes; once the next would pass MaxFrameLength
        // the rest are left out, never split. A 2-byte id with a 6-byte value adds 10 bytes.
        if (records.size() + record.size() + 2 > FrameAssembler::MaxFrameLength)
            break;
        records += WordToBytes(quint16(record.size())) + record;
    }
    // The 7000 family answers a channel above 0 with the reply word F0xx.
    const quint16 replyWord = device.words.family7000 && device.channel > 0
                                  ? quint16(0xF000 | (device.words.replyConfig & 0xFF))
                                  : device.words.replyConfig;
    return FrameBytes(frame.prefix, replyWord, records);
}

static QByteArray writeParam(SimDevice &device, const SimFrame &frame)
{
    // The checks run in order, so a refused id wins over a dropped one, and a dropped id over an
    // altered one.
    if (device.faults.refuseParams.contains(frame.word))
        return refused(frame);
    // The faults a verified write is there to catch: the device says yes and keeps something else.
    if (device.faults.dropParams.contains(frame.word))
        return AckReply(frame);
    QByteArray value = frame.data;
    if (device.faults.alterParams.contains(frame.word))
        value =
            value.isEmpty() ? QByteArray(1, '\x01') : value.chopped(1) + char(quint8(value.back()) ^ 0x01);
    device.currentParams()[frame.word] = value;
    return AckReply(frame);
}

const SimCommand WriteParamCommand{"write parameter", writeParam};

bool IsParamWord(quint16 word)
{
    return word > 0 && word < 0x7000;
}

std::map<quint16, SimCommand> CommandTable(const CommandWords &words)
{
    std::map<quint16, SimCommand> table{
        {CmdSelectChannel, {"select channel", selectChannel}},
        {CmdSwitchWorkMode, {"switch work mode", switchWorkMode, SimCommand::Ack::Short}},
        {CmdGetImei, {"read IMEI", getImei}},
        {CmdGetClock, {"read clock", getClock}},
        {CmdGetClock7000, {"read clock", getClock}},
        {CmdSetClock, {"set clock", setClock}},
        {CmdSetClock7000, {"set clock", setClock}},
    };
    // These are applied after the fixed entries, so on a clash the script's handler replaces the
    // fixed one.
    const std::pair<quint16, SimCommand> scripted[] = {
        {words.getParam, {"read parameters", readParams}},
        {words.reset, {"reset", reset}},
        {words.setDefault, {"restore defaults", restoreDefaults}},
        {words.getStatus, {"read status", getStatus}},
        {words.setStatus, {"set status", setStatus}},
        {words.getCsq, {"read signal", getCsq}},
        {words.getVersion, {"read version", getVersion}},
    };
    for (const auto &[word, command] : scripted)
        table.insert_or_assign(word, command);
    return table;
}
