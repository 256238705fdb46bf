#include "params/reading.h"

#include "params/paramtable.h"
#include "params/scriptcodec.h"
#include "protocol/devicecommands.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"

#include <QCoreApplication>

namespace
{

constexpr TranslatableText NoReplyText{"ReadResults",
                                       QT_TRANSLATE_NOOP("ReadResults", "[参数读取失败，设备无响应！]")};
constexpr TranslatableText BadHeaderText{
    "ReadResults", QT_TRANSLATE_NOOP("ReadResults", "[参数读取失败，返回数据包头非法！]")};
constexpr TranslatableText BadCommandText{
    "ReadResults", QT_TRANSLATE_NOOP("ReadResults", "[参数读取失败，返回数据包命令字非法！]")};
constexpr TranslatableText BadChecksumText{
    "ReadResults", QT_TRANSLATE_NOOP("ReadResults", "[参数读取失败，返回数据包校验错！]")};

ReadOutcome fail(Exchange &ex, int code, const QString &text)
{
    ex.ui.report(text);
    return {code, text, 1, {}};
}

ReadOutcome readWithLinkCheck(Exchange &ex, ParamTables &tables, int channel,
                              const HideEditorHook &hideEditor)
{
    if (!ex.link.anyOpen()) {
        ex.ui.showMessage(NoLinkMessage);
        return {ReadResult::LinkClosed, {}, 0, {}};
    }
    ex.state.WorkMode = 0;
    if (channel >= 0)
        SelectChannel(ex, channel);
    return ReadCurrentTables(ex, tables, hideEditor);
}

} // namespace

ReadOutcome ReadMainTable(Exchange &ex, ParamTables &tables, const HideEditorHook &hideEditor)
{
    int channel = -1;
    if (ex.state.ExtendedTabVisible)
        channel = ex.state.ActiveChannel == -1 ? ex.state.MainChannel : ex.state.ActiveChannel;
    return readWithLinkCheck(ex, tables, channel, hideEditor);
}

ReadOutcome ReadExtendedTable(Exchange &ex, ParamTables &tables, const HideEditorHook &hideEditor)
{
    return readWithLinkCheck(ex, tables, 0, hideEditor);
}

ReadOutcome ReadCurrentTables(Exchange &ex, ParamTables &tables, const HideEditorHook &hideEditor)
{
    if (hideEditor)
        hideEditor();
    ex.ui.setResult(ReadingText);

    ReadOutcome outcome{ReadResult::Done, {}, 0, {}};
    if (MainIsCurrent(ex.state))
        outcome = ReadParamTable(ex, tables, tables.MainIdList());
    if (ex.state.ExtendedTabVisible && ExtIsCurrent(ex.state)) {
        const ReadOutcome before = outcome;
        outcome = ReadParamTable(ex, tables, tables.ExtIdList());
        outcome.tablesRead += before.tablesRead;
        outcome.missing = before.missing + outcome.missing;
    }

    if (!ex.state.AdvancedMode)
        ex.ui.setResult(ReadDoneText);
    return outcome;
}

QByteArray RequestParams(Exchange &ex, const QByteArray &idList)
{
    const quint16 word = ex.ScriptCommand(QStringLiteral("CMD_GETPARAM"));
    ex.SendFrame(word, idList);
    return ex.CollectReply(ReadReplyTimeoutMs);
}

quint8 ExpectedReplyHighByte(Exchange &ex)
{
    if (ex.state.Family7000 && ex.state.ActiveChannel > 0)
        return 0xF0;
    return quint8(ex.ScriptCommand(QStringLiteral("CMD_REPLYCONFIG")) >> 8);
}

ReadOutcome ReadParamTable(Exchange &ex, ParamTables &tables, const QByteArray &idList)
{
    QByteArray reply = RequestParams(ex, idList);
    if (reply.isEmpty())
        return fail(ex, ReadResult::NoReply, NoReplyText);

    reply = SkipToHeader(reply);
    if (!HasHeader(reply))
        return fail(ex, ReadResult::BadHeader, BadHeaderText);
    // The request's command word shares the reply's high byte: its echo would pass for a reply.
    if (IsEcho(reply, ex.LastFrame))
        return fail(ex, ReadResult::BadCommand, BadCommandText);

    // Nothing is read past the reply's end: a reply too short for its command word, its
    // checksum or the data its length field announces counts as a checksum failure.
    const int prefixLength = int(ex.state.LastPrefix.size());
    const qsizetype size = reply.size();
    if (size <= 4 + prefixLength)
        return fail(ex, ReadResult::BadChecksum, BadChecksumText);
    // Asked only now: a script that lacks the reply word still sends the request and fails here.
    if (quint8(reply[4 + prefixLength]) != ExpectedReplyHighByte(ex))
        return fail(ex, ReadResult::BadCommand, BadCommandText);
    if (size < 8 + prefixLength)
        return fail(ex, ReadResult::BadChecksum, BadChecksumText);
    // The sum covers the bytes actually received, whatever the length field says.
    if (Sum16(reply, 2, size - 4) != WordAt(reply, size - 2))
        return fail(ex, ReadResult::BadChecksum, BadChecksumText);

    const int length = WordAt(reply, 2);
    const int dataLength = length - 4 - prefixLength;
    if (dataLength < 0 || 4 + qsizetype(length) > size)
        return fail(ex, ReadResult::BadChecksum, BadChecksumText);

    const QList<quint16> carried = DecodeRecords(ex, tables, reply.mid(6 + prefixLength, dataLength));
    const QString done = ReadDoneText;
    ex.ui.addLog(done);
    // A row the reply left out keeps the value it had, which is not the device's.
    QStringList missing;
    for (qsizetype at = 0; at + 1 < idList.size(); at += 2)
        if (const quint16 id = WordAt(idList, at); !carried.contains(id))
            missing << CaptionOf(id);
    if (!missing.isEmpty())
        //: the log line after a read whose reply lacked some of the parameters asked for
        ex.ui.addLog(
            QCoreApplication::translate("ReadResults", "应答中缺少%1个参数，其值未读到").arg(missing.size()));
    return {ReadResult::Done, done, 1, missing};
}

QList<quint16> DecodeRecords(Exchange &ex, ParamTables &tables, const QByteArray &data)
{
    QList<quint16> ids;
    qsizetype at = 0;
    try {
        while (data.size() - at >= 4) {
            const int n = WordAt(data, at);
            const quint16 id = WordAt(data, at + 2);
            const qsizetype valueLength = qMax(0, n - 2);
            DecodeParam(ex, tables, id, data.mid(at + 4, valueLength));
            ids.append(id);
            at += qsizetype(n) + 2;
        }
    } catch (const std::exception &) {
        // A record that cannot be decoded ends the walk; the records before it keep their values.
    }
    return ids;
}
