#include "protocol/exchange.h"

#include "protocol/hex.h"

#include <QCoreApplication>

const CodeByteMember StatusRead{4000, 0xE004,
                                QT_TRANSLATE_NOOP("ResultTexts", "[状态读取失败，返回数据包命令字非法！]")};
const CodeByteMember SignalRead{10000, 0xE023,
                                QT_TRANSLATE_NOOP("ResultTexts", "[信号读取失败，返回数据包命令字非法！]")};

const TranslatableText NoLinkMessage{
    "Exchange", QT_TRANSLATE_NOOP("Exchange", "数据通道未打开，请先打开串口或建立TCP链接")};
//: Label before the hex bytes sent to the device, in the log.
const TranslatableText DownLabel{"Exchange", QT_TRANSLATE_NOOP("Exchange", "下行：")};
//: Label before the hex bytes received from the device, in the log.
const TranslatableText UpLabel{"Exchange", QT_TRANSLATE_NOOP("Exchange", "上行：")};

Outcome OutcomeOfFrame(int frameResult)
{
    switch (frameResult) {
    case FrameResult::Acknowledged:
        return Outcome::Ok;
    case FrameResult::Refused:
        return Outcome::Refused;
    case FrameResult::BadHeader:
        return Outcome::BadHeader;
    case FrameResult::BadChecksum:
        return Outcome::BadChecksum;
    case FrameResult::LinkClosed:
        return Outcome::LinkLost;
    case FrameResult::UnknownWord:
        return Outcome::WrongWord;
    case FrameResult::Echo:
        return Outcome::Echo;
    default:
        return Outcome::NoReply;
    }
}

void Exchange::trace(const QString &label, const QByteArray &bytes)
{
    if (state.TracesFrames())
        ui.addTrace(HexTrace(label, bytes));
}

QByteArray Exchange::BuildFrame(quint16 word, const QByteArray &data)
{
    const QString prefixText = script.evaluate(QStringLiteral("PrevCmd();"));
    const std::optional<QByteArray> prefix = PrefixFromText(prefixText);
    // A prefix that is no hex would put bytes the script never meant before every command.
    if (!prefix)
        throw ScriptError(QCoreApplication::translate("Exchange", "PrevCmd()返回的前缀“%1”不是十六进制数字")
                              .arg(prefixText));
    state.LastPrefix = *prefix;
    const QByteArray frame = FrameBytes(state.LastPrefix, word, data);
    trace(DownLabel, frame);
    return frame;
}

QByteArray Exchange::CollectReply(int timeoutMs, int limitMs)
{
    // Keeps the receive poll quiet for the whole wait, on every path out of it.
    const LinkActivity::Scope collecting(state.Activity, LinkActivity::Kind::Collecting);
    const qint64 calledAt = waiter.now();

    const int step = state.FastReplies ? FastPollStepMs : PollStepMs;
    const int quietPollsEndingReply = (IdlePollsEndingReply + 1) * PollStepMs / step - 1;

    QByteArray reply;
    for (int poll = 0; poll < timeoutMs / step; ++poll) {
        if (state.AppClosing)
            break;
        reply = link.read();
        if (!reply.isEmpty())
            break;
        waiter.sleep(step);
    }
    unanswered_ = reply.isEmpty() && !state.AppClosing;
    if (reply.isEmpty())
        return reply;

    const qint64 firstByteAt = waiter.now();
    int emptyPolls = 0;
    while (!state.AppClosing && !(state.FastReplies && IsCompleteFrame(reply))) {
        waiter.sleep(step);
        const QByteArray more = link.read();
        if (!more.isEmpty()) {
            reply.append(more);
            emptyPolls = 0;
        } else if (++emptyPolls > quietPollsEndingReply) {
            break;
        }
        if (reply.size() >= MaxReplyBytes || waiter.now() - firstByteAt >= MaxReplyCollectMs)
            break;
        if (limitMs > 0 && waiter.now() - calledAt >= limitMs)
            break;
    }
    trace(UpLabel, reply);
    return reply;
}

int Exchange::AwaitAck()
{
    const QByteArray reply = CollectReply(state.Family7000 ? AckTimeout7000Ms : AckTimeoutMs);
    return CheckAck(reply, int(state.LastPrefix.size()), LastFrame);
}

int Exchange::AwaitShortAck()
{
    // Only the work-mode switch waits for it, 40 times in a row while the device powers up.
    // Each attempt keeps to its 500 ms even on a line that never falls silent (a DTU streams
    // its data meanwhile), so the switch ends within the 20 s its attempts promise.
    const int result = CheckShortAck(CollectReply(ShortAckTimeoutMs, ShortAckTimeoutMs), LastFrame);
    // The switch's requests go unanswered until the device powers up; each next attempt must
    // go out on time, and none is answered with another's acknowledgement anyway.
    unanswered_ = false;
    return result;
}

int Exchange::AwaitCodeByte(const CodeByteMember &member)
{
    const CodeByteCheck check = CheckCodeByte(CollectReply(member.timeoutMs), member.replyWord, LastFrame);
    if (check.wrongReplyWord)
        ui.report(QCoreApplication::translate("ResultTexts", member.failureText));
    return check.value;
}

Exchange::DataReply Exchange::AwaitData(bool withPrefix, quint16 replyWord)
{
    const QByteArray reply = CollectReply(DataTimeoutMs);
    if (reply.isEmpty())
        return {{}, FrameResult::NoReply};
    if (!HasHeader(reply))
        return {{}, FrameResult::BadHeader};
    if (IsEcho(reply, LastFrame))
        return {{}, FrameResult::Echo};
    const int prefixLength = int(state.LastPrefix.size());
    const std::optional<QByteArray> data = CheckData(reply, withPrefix, prefixLength, LastFrame);
    if (!data)
        return {{}, FrameResult::BadChecksum};
    // A sound reply holds its word: the checksum covers it, within the length field's bytes.
    if (WordAt(reply, withPrefix ? 4 + prefixLength : 4) != replyWord)
        return {{}, FrameResult::UnknownWord};
    return {*data, FrameResult::Acknowledged};
}

void Exchange::SendRaw(const QByteArray &bytes)
{
    link.write(bytes);
    trace(DownLabel, bytes);
}

void Exchange::SendFrame(quint16 word, const QByteArray &data)
{
    // A request that went unanswered may still be answered; its reply belongs to no later one.
    if (unanswered_ && link.anyOpen())
        CollectReply(LateReplyGraceMs);
    unanswered_ = false;
    LastFrame = BuildFrame(word, data);
    // A reply that ended early, or one that came after its wait, may have left bytes behind.
    link.read();
    link.write(LastFrame);
}

int Exchange::Command(quint16 word, const QByteArray &data)
{
    SendFrame(word, data);
    return AwaitAck();
}

quint16 Exchange::ScriptCommand(const QString &name)
{
    const QString text = script.GetCmd(name);
    // A word that is no hex would send some other command than the script names.
    if (const std::optional<quint16> word = CommandWordFromText(text))
        return *word;
    //: %1 the command's name, %2 what the script gave for it
    throw ScriptError(
        QCoreApplication::translate("Exchange", "GetCmd(\"%1\")返回的命令字“%2”不是十六进制数字")
            .arg(name, text));
}
