#pragma once

#include "core/translatabletext.h"
#include "protocol/frame.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class Exchange;
struct ParamTables;

// The outcome of a read, for the window's panel (already set) and for the command line.
struct ReadOutcome {
    int code = 0; // ReadResult below
    QString text; // the bracketed result text; empty when nothing was read or said
    int tablesRead = 0;
    QStringList missing; // the captions asked for that the reply did not carry
    bool ok() const { return code == 0 && tablesRead > 0; }
};

// The codes of the other exchanges, with the read's own texts.
namespace ReadResult
{
constexpr int Done = 0;
constexpr int NoReply = FrameResult::NoReply;     // "[参数读取失败，设备无响应！]"
constexpr int BadHeader = FrameResult::BadHeader; // "[参数读取失败，返回数据包头非法！]"
constexpr int BadChecksum =
    FrameResult::BadChecksum; // "[参数读取失败，返回数据包校验错！]" (also a reply cut short)
constexpr int LinkClosed = FrameResult::LinkClosed; // no link: the message box was shown, nothing sent
constexpr int BadCommand = FrameResult::UnknownWord; // "[参数读取失败，返回数据包命令字非法！]"
} // namespace ReadResult

inline constexpr TranslatableText ReadingText{"ReadResults",
                                              QT_TRANSLATE_NOOP("ReadResults", "[参数读取中，请稍候...]")};
inline constexpr TranslatableText ReadDoneText{"ReadResults",
                                               QT_TRANSLATE_NOOP("ReadResults", "[参数读取完毕]")};
constexpr int ReadReplyTimeoutMs = 3000;

// Called before a read starts, so the window can hide the value editor.
using HideEditorHook = std::function<void()>;

// "读取" on the main tab: link check, work mode 0, channel choice, then ReadCurrentTables.
// When the extended tab is present and no channel was chosen yet, the main table's own
// channel is selected, so the click reads the table it belongs to.
ReadOutcome ReadMainTable(Exchange &ex, ParamTables &tables, const HideEditorHook &hideEditor = {});
// "读取" on the extended tab: as above, always switching the device to the extended channel 0.
ReadOutcome ReadExtendedTable(Exchange &ex, ParamTables &tables, const HideEditorHook &hideEditor = {});
// Reads every current table; no link check. Unless AdvancedMode is set, the panel ends on
// "[参数读取完毕]" whatever the reads reported; the outcome tells what really happened.
ReadOutcome ReadCurrentTables(Exchange &ex, ParamTables &tables, const HideEditorHook &hideEditor = {});

// One request and reply for one id list, checked, decoded and reported.
ReadOutcome ReadParamTable(Exchange &ex, ParamTables &tables, const QByteArray &idList);
// Builds and sends the read request and returns the raw reply (empty when none came).
QByteArray RequestParams(Exchange &ex, const QByteArray &idList);
// Walks the parameter records and decodes each; any error ends the walk quietly.
// Fewer than four bytes at the end (too short for a length and an id) are ignored.
// Returns the ids of the records decoded.
QList<quint16> DecodeRecords(Exchange &ex, ParamTables &tables, const QByteArray &data);

// The reply's expected command high byte: that of CMD_REPLYCONFIG, or 0xF0 for the 7000
// family on a channel above 0. Throws ScriptError.
quint8 ExpectedReplyHighByte(Exchange &ex);
