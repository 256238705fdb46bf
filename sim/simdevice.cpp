/*
 * Turns the command words of script.js into a CommandWords set, and answers command frames for one
 * simulated device. answer looks up the handler for the frame's word and logs the frame. It then
 * lets the silent, echo and refuse faults take over before any handler runs. The clock is kept as
 * an offset from now, so setting it never stops it.
 */
#include "sim/simdevice.h"
#include "core/timetext.h"

#include "protocol/frame.h"
#include "protocol/hex.h"
#include "script/scripthost.h"
#include "sim/commands.h"

CommandWords CommandWordsFromScript(ScriptHost &script, QStringList *warnings)
{
    CommandWords words;
    // Each script name is paired with the field it fills, so one loop reads all eight words.
    const std::pair<const char *, quint16 *> names[] = {
        {"CMD_GETPARAM", &words.getParam},   {"CMD_REPLYCONFIG", &words.replyConfig},
        {"CMD_RESET", &words.reset},         {"CMD_SETDEFAULT", &words.setDefault},
        {"CMD_GETSTATUS", &words.getStatus}, {"CMD_SETSTATUS", &words.setStatus},
        {"CMD_GETCSQ", &words.getCsq},       {"CMD_GETDTUVER", &words.getVersion},
    };
    for (const auto &[name, word] : names) {
        try {
            const QString text = script.GetCmd(QString::fromLatin1(name));
            if (text.isEmpty())
                throw ScriptError(QStringLiteral("no word"));
            const std::optional<quint16> read = CommandWordFromText(text);
            if (!read)
                throw ScriptError(QStringLiteral("\"%1\" is no hex word").arg(text));
            *word = *read;
            // family7000 is set only from a word that was actually read, and only when its text is
            // exactly "7000".
            if (word == &words.getParam)
                words.family7000 = text == QLatin1String("7000");
        } catch (const ScriptError &error) {
            // A ScriptError from the script call or from the checks above leaves the field at its
            // default (getParam stays 0xE001, for example), and the warning names that default in
            // hex.
            if (warnings)
                warnings->append(QStringLiteral("%1: %2; using %3")
                                     .arg(QLatin1String(name), error.text(), BytesToHex(WordToBytes(*word))));
        }
    }
    try {
        // On any failure the prefix stays empty.
        const QString text = script.evaluate(QStringLiteral("PrevCmd();"));
        const std::optional<QByteArray> prefix = PrefixFromText(text);
        if (!prefix)
            throw ScriptError(QStringLiteral("\"%1\" is no hex").arg(text));
        words.prefix = *prefix;
    } catch (const ScriptError &error) {
        if (warnings)
            warnings->append(QStringLiteral("PrevCmd: %1; using no prefix").arg(error.text()));
    }
    return words;
}

// params is the live copy that commands change; defaults keeps the starting values.
SimDevice::SimDevice(const CommandWords &commandWords, const ParamStore &initial)
    : words(commandWords), defaults(initial), params(initial), commands_(CommandTable(commandWords))
{
}

const SimCommand *SimDevice::commandFor(quint16 word) const
{
    // Words in the command table win. Any other word that IsParamWord accepts is treated as a
    // parameter write; the rest get nullptr and count as unknown.
    if (const auto found = commands_.find(word); found != commands_.end())
        return &found->second;
    return IsParamWord(word) ? &WriteParamCommand : nullptr;
}

QByteArray SimDevice::answer(const SimFrame &frame)
{
    const SimCommand *command = commandFor(frame.word);
    log(QStringLiteral("frame %1 (%2), %3 data bytes")
            .arg(BytesToHex(WordToBytes(frame.word)), command ? command->name : "unknown")
            .arg(frame.data.size()));
    // Logging comes before the faults, so even frames left unanswered show on stderr. The checks
    // have a precedence: silent beats echo, and echo beats refuse.
    if (faults.silent)
        return {};
    if (faults.echo)
        return FrameBytes(frame.prefix, frame.word, frame.data);
    if (!command || faults.refuse) {
        // An unknown word has no command to give its layout, so it is refused with the prefixed
        // layout.
        const bool shortAck = command && command->ack == SimCommand::Ack::Short;
        return shortAck ? ShortAckReply(AckRefused) : AckReply(frame, AckRefused);
    }
    return command->handler(*this, frame);
}

QString SimDevice::clockText() const
{
    // The offset is applied on every call, so the clock keeps running after setClock.
    return now().addSecs(clockOffsetSecs_).toString(ClockTextFormat);
}

bool SimDevice::setClock(const QString &text)
{
    const QDateTime time = QDateTime::fromString(text, ClockTextFormat);
    // Both a length of 19, the length of the clock format, and a valid parse are required. The
    // offset may come out negative.
    if (text.size() != 19 || !time.isValid())
        return false;
    clockOffsetSecs_ = now().secsTo(time);
    return true;
}
