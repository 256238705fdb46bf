#pragma once

#include "core/translatabletext.h"
#include "params/comparison.h"
#include "params/paramrow.h"
#include "protocol/exchange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Exchange;
class ParamTable;
struct AppState;
struct ParamTables;

// The results of one parameter write: the FrameResult of its set frame, or Invalid when the
// text of a built-in row does not encode (nothing is sent). Invalid shares its text with a
// reply that has a bad header, but not its value: one is the person's, the other the device's.
namespace WriteResult
{
constexpr int Invalid = -9;
// The link was gone when the row's turn came, or went while its reply was awaited.
constexpr int LinkLost = -5;
constexpr int NoSuchRow = -8; // the caption names no row of the current table; nothing sent or said
} // namespace WriteResult

inline constexpr TranslatableText WritingText{"WriteResults",
                                              QT_TRANSLATE_NOOP("WriteResults", "正在设置，请稍候...")};
// The result of a row that a lost link left unwritten.
inline constexpr TranslatableText LinkLostText{
    "WriteResults", QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败，数据通道已断开！]")};
// A batch write, a clone or a production run over a table that has no row to write.
inline constexpr TranslatableText NothingToWriteText{
    "WriteResults", QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败，参数表中没有可写入的参数！]")};

// The text a write result is reported with. Every failure has one: without it the panel would
// keep saying "正在设置，请稍候..." after the write had ended.
QString WriteResultText(int result);

// Where a write stands: the row being written and its place among the rows of this write.
struct WriteProgress {
    QString caption;
    QString name;
    int number = 0; // 1 for the first row
    int total = 0;
};

// What a write needs from whoever shows the tables. Every hook may be left empty.
struct WriteHooks {
    // Make the row the table's selected, focused item; the value editor follows the selection.
    std::function<void(const ParamTable &table, int row)> selectRow;
    // Called before each row is written, so a long write can show how far it got.
    std::function<void(const WriteProgress &)> progress;
    // After an invalid text: empty the editor's visible control.
    std::function<void()> clearEditor;
};

// What a write run or a batch did, row by row, for the window and for dtuctl.
struct WriteOutcome {
    struct Row {
        QString caption;
        QString name;
        QString value; // the value as shown when the row was written
        int result = WriteResult::NoSuchRow;
        QString text;    // the result's text (WriteResultText)
        QByteArray sent; // the data of the set frame; empty when none went out
        bool acknowledged() const;
        Outcome outcome() const;
    };
    bool linkOpen = false; // false: the message box was shown and nothing was sent
    QList<Row> rows;       // the rows of the run, in order, with their results
    // The read-back check of the acknowledged rows, when this run was asked to make one and
    // every row was acknowledged.
    std::optional<CompareOutcome> readBack;
    bool ok() const; // the link was open and every row written was acknowledged
    // ok(), and the unit was found holding the bytes sent when a read-back check was made.
    bool confirmed() const { return ok() && (!readBack || readBack->ok()); }
};

// The write run of "设置": the link check, then every row of each current table whose caption
// is pending, in row order, each selected and written. PendingWrites is emptied afterwards,
// whatever the single writes gave (also when a script error ends the run); only a failed link
// check leaves it as it was. The run stops between rows once the window is closing.
WriteOutcome WritePendingParams(Exchange &ex, ParamTables &tables, const WriteHooks &hooks = {});

// When the link goes during a run, the row being written and every row after it get LinkLost,
// with LinkLostText reported once; nothing more is sent.

// "批量写参数": every row of RowsToWriteAll is made pending, selected and written by a write run
// of its own, but a built-in row that holds no value (HoldsNoValue), which is named in the log
// pane instead. Progress counts the rows of the whole batch.
WriteOutcome WriteAllParams(Exchange &ex, ParamTables &tables, const WriteHooks &hooks = {},
                            const QStringList &skip = {});

// The rows of a table that a batch write writes: every row with a caption but the protected one
// below its access level and those whose caption is in skip (case-insensitive; a clone keeps
// the target unit's own identity). None: the batch would write nothing (NothingToWriteText).
QList<int> RowsToWriteAll(const ParamTable &table, const AppState &state, const QStringList &skip = {});

// A built-in row holds no value until the device's was read or one was given; written, it would
// send an empty value, which can cut a field unit off. The batch write leaves such rows out and
// names each in the log pane with NoValueNotWrittenText.
bool HoldsNoValue(const ParamRow &row);
QString NoValueNotWrittenText(const ParamRow &row);

// Writes one row of a table: skipped (no result) for a group row, and for the protected
// "0091" below AccessLevel 2. After Invalid the editor is emptied; after success the row keeps
// the bytes that were sent.
std::optional<WriteOutcome::Row> WriteSelectedParam(Exchange &ex, ParamTable &table, int row,
                                                    const WriteHooks &hooks = {});

// Encodes, sends and reports one parameter of the current table, found by the lookup that
// writing uses, with the bytes of RowWriteBytes. Logs "设置参数：" Name "=" value and reports
// the result's text.
WriteOutcome::Row WriteParam(Exchange &ex, ParamTables &tables, const QString &caption);

// One set frame with the ParamId as its command word, and its acknowledgement.
int SetParam(Exchange &ex, quint16 id, const QByteArray &data);

// The bytes a row is written with: a file row's HexValue digits, pair by pair; a built-in row's
// BuiltinWriteBytes for its shown text. Nothing when a built-in text is invalid, when the
// digits are no hex (a list value or an OnSet result such as "0G") and for an unusable row.
std::optional<QByteArray> RowWriteBytes(const ParamRow &row);

// The bytes a built-in row is written with for a text: the bytes the row keeps when the text
// is the one shown for them, so an unedited value goes back exactly as it came; otherwise the
// typed encoding of the text, or nothing when the text is invalid.
std::optional<QByteArray> BuiltinWriteBytes(quint16 id, const ParamRow &row, const QString &text);

// The log line of a write: "设置参数：" Name "=" value, "=(空)" for an empty value.
QString WriteLogLine(const ParamRow &row);
