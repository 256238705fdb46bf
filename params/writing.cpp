#include "params/writing.h"

#include "params/paramtable.h"
#include "params/typedcodec.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"

#include <array>

namespace
{

// The texts of the results 0 .. -4, then the echo's. -4 says what the other set commands say
// for it; an echo what a read says for it.
constexpr std::array<const char *, 6> WriteTexts{
    QT_TRANSLATE_NOOP("WriteResults", "[参数设置成功]"),
    QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败]"),
    QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败，设备无响应！]"),
    QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败，输入了非法内容！]"),
    QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败，返回帧校验错误！]"),
    QT_TRANSLATE_NOOP("WriteResults", "[参数设置失败，返回数据包命令字非法！]")};

std::size_t writeTextIndex(int result)
{
    if (result == FrameResult::Echo)
        return WriteTexts.size() - 1;
    if (result == WriteResult::Invalid)
        return std::size_t(-FrameResult::BadHeader);
    if (result <= FrameResult::Acknowledged && result >= FrameResult::BadChecksum)
        return std::size_t(-result);
    // An acknowledgement word other than F0/F1 is a failed write too.
    return std::size_t(-FrameResult::Refused);
}

// Empties PendingWrites on every way out of a write run that got past its link check, a
// script error included, so no row stays painted as pending after its run.
class PendingWritesReset
{
public:
    PendingWritesReset(AppState &state, ParamTables &tables) : state_(state), tables_(tables) {}
    ~PendingWritesReset()
    {
        state_.PendingWrites.clear();
        tables_.main.pendingChanged();
        tables_.ext.pendingChanged();
    }
    PendingWritesReset(const PendingWritesReset &) = delete;
    PendingWritesReset &operator=(const PendingWritesReset &) = delete;

private:
    AppState &state_;
    ParamTables &tables_;
};

struct RowToWrite {
    ParamTable *table;
    int row;
};

void reportProgress(const WriteHooks &hooks, const ParamRow &row, int number, int total)
{
    if (hooks.progress)
        hooks.progress({row.Caption, row.Name, number, total});
}

WriteOutcome::Row rowResult(const ParamRow &row, int result)
{
    WriteOutcome::Row written;
    written.caption = row.Caption;
    written.name = row.Name;
    written.value = row.DisplayValue;
    written.result = result;
    written.text = WriteResultText(result);
    return written;
}

// The rows a lost link left: each gets its result, and the loss is said once.
void giveUpRows(Exchange &ex, WriteOutcome &outcome, const QList<ParamRow> &rows)
{
    if (rows.isEmpty())
        return;
    for (const ParamRow &row : rows)
        outcome.rows.append(rowResult(row, WriteResult::LinkLost));
    ex.ui.report(LinkLostText);
}

// WriteParam on one row of one given table: the write run writes the rows of the table it
// walks, also when both tables are current, each by its own position, so rows that share a
// caption are each written with their own value.
WriteOutcome::Row writeParamIn(Exchange &ex, ParamTable &table, int at)
{
    if (at < 0 || at >= table.size())
        return {};
    // A copy: the tables stay live while the acknowledgement is awaited.
    const ParamRow row = table.row(at);

    ex.ui.setResult(WritingText);
    ex.ui.addLog(WriteLogLine(row));
    const std::optional<QByteArray> data = RowWriteBytes(row);
    int result = WriteResult::Invalid;
    if (data) {
        result = SetParam(ex, ParamIdOf(row.Caption), *data);
        // Silence or a reply cut short, from a link that is gone: the row was not written.
        const bool unanswered = result == FrameResult::NoReply || result == FrameResult::BadChecksum;
        if (unanswered && !ex.link.anyOpen())
            result = WriteResult::LinkLost;
    }
    WriteOutcome::Row written = rowResult(row, result);
    if (data)
        written.sent = *data;
    ex.ui.report(written.text);
    return written;
}

} // namespace

QString WriteResultText(int result)
{
    if (result == WriteResult::LinkLost)
        return LinkLostText;
    return QCoreApplication::translate("WriteResults", WriteTexts.at(writeTextIndex(result)));
}

bool WriteOutcome::Row::acknowledged() const
{
    return result == FrameResult::Acknowledged;
}

Outcome WriteOutcome::Row::outcome() const
{
    if (result == WriteResult::Invalid)
        return Outcome::InvalidValue;
    if (result == WriteResult::NoSuchRow)
        return Outcome::NoSuchRow;
    return OutcomeOfFrame(result);
}

bool WriteOutcome::ok() const
{
    if (!linkOpen)
        return false;
    for (const Row &row : rows)
        if (!row.acknowledged())
            return false;
    return true;
}

WriteOutcome WritePendingParams(Exchange &ex, ParamTables &tables, const WriteHooks &hooks)
{
    WriteOutcome outcome;
    if (!ex.link.anyOpen()) {
        ex.ui.showMessage(NoLinkMessage);
        return outcome;
    }
    outcome.linkOpen = true;
    const PendingWritesReset reset(ex.state, tables);

    QList<RowToWrite> toWrite;
    for (ParamTable *table : CurrentTables(tables, ex.state))
        for (int i = 0; i < table->size(); ++i)
            if (IsPending(ex.state, table->row(i).Caption))
                toWrite.append({table, i});

    for (int n = 0; n < toWrite.size(); ++n) {
        if (ex.state.AppClosing)
            break;
        auto [table, at] = toWrite.at(n);
        if (at >= table->size())
            break;
        if (!ex.link.anyOpen()) {
            QList<ParamRow> left;
            for (int m = n; m < toWrite.size(); ++m) {
                const auto [leftTable, leftAt] = toWrite.at(m);
                if (leftAt < leftTable->size() && !IsProtectedRow(leftTable->row(leftAt), ex.state))
                    left.append(leftTable->row(leftAt));
            }
            giveUpRows(ex, outcome, left);
            break;
        }
        reportProgress(hooks, table->row(at), n + 1, int(toWrite.size()));
        if (hooks.selectRow)
            hooks.selectRow(*table, at);
        if (std::optional<WriteOutcome::Row> written = WriteSelectedParam(ex, *table, at, hooks))
            outcome.rows.append(*written);
    }
    return outcome;
}

QList<int> RowsToWriteAll(const ParamTable &table, const AppState &state, const QStringList &skip)
{
    QList<int> rows;
    for (int i = 0; i < table.size(); ++i) {
        const ParamRow &row = table.row(i);
        if (!row.isGroup() && !IsProtectedRow(row, state) && !skip.contains(row.Caption, Qt::CaseInsensitive))
            rows.append(i);
    }
    return rows;
}

bool HoldsNoValue(const ParamRow &row)
{
    return row.Builtin && !row.KeptBytes && row.DisplayValue.isEmpty();
}

QString NoValueNotWrittenText(const ParamRow &row)
{
    //: %1 the parameter's id, %2 its name
    return QCoreApplication::translate("WriteResults", "%1 %2 未写入：没有读到或给定的数值")
        .arg(row.Caption, row.Name);
}

WriteOutcome WriteAllParams(Exchange &ex, ParamTables &tables, const WriteHooks &hooks,
                            const QStringList &skip)
{
    ParamTable &main = tables.main;
    // A built-in row nobody read or gave a value is left out, and named.
    QList<int> rows;
    for (const int at : RowsToWriteAll(main, ex.state, skip)) {
        if (HoldsNoValue(main.row(at)))
            ex.ui.addLog(NoValueNotWrittenText(main.row(at)));
        else
            rows.append(at);
    }

    // Each row's run writes one row; the batch reports its own progress over all of them.
    WriteHooks runHooks = hooks;
    runHooks.progress = nullptr;

    WriteOutcome outcome;
    outcome.linkOpen = true;
    bool wasOpen = false;
    for (int n = 0; n < rows.size(); ++n) {
        if (ex.state.AppClosing)
            break;
        const int at = rows.at(n);
        if (at >= main.size())
            break;
        // A link that went after the batch had begun ends it without a message box per row.
        if (wasOpen && !ex.link.anyOpen()) {
            QList<ParamRow> left;
            for (int m = n; m < rows.size() && rows.at(m) < main.size(); ++m)
                left.append(main.row(rows.at(m)));
            giveUpRows(ex, outcome, left);
            break;
        }
        const ParamRow row = main.row(at);
        reportProgress(hooks, row, n + 1, int(rows.size()));
        if (AddPending(ex.state, row.Caption))
            main.pendingChanged();
        if (hooks.selectRow)
            hooks.selectRow(main, at);
        const WriteOutcome run = WritePendingParams(ex, tables, runHooks);
        wasOpen = wasOpen || run.linkOpen;
        outcome.linkOpen = outcome.linkOpen && run.linkOpen;
        outcome.rows += run.rows;
    }
    return outcome;
}

std::optional<WriteOutcome::Row> WriteSelectedParam(Exchange &ex, ParamTable &table, int at,
                                                    const WriteHooks &hooks)
{
    if (at < 0 || at >= table.size())
        return std::nullopt;
    const ParamRow row = table.row(at);
    if (row.isGroup() || IsProtectedRow(row, ex.state))
        return std::nullopt;

    WriteOutcome::Row written = writeParamIn(ex, table, at);
    if (written.result == WriteResult::Invalid && hooks.clearEditor)
        hooks.clearEditor();
    const bool sameRow = at < table.size() && table.row(at).Caption == row.Caption;
    if (written.acknowledged() && sameRow) {
        if (row.Builtin)
            table.setBuiltinValue(at, table.row(at).DisplayValue, written.sent);
        else
            table.setValues(at, row.HexValue, table.row(at).DisplayValue);
    }
    return written;
}

WriteOutcome::Row WriteParam(Exchange &ex, ParamTables &tables, const QString &caption)
{
    ParamTable *table = CurrentTable(tables, ex.state);
    if (!table)
        return {};
    return writeParamIn(ex, *table, table->findForWrite(caption));
}

int SetParam(Exchange &ex, quint16 id, const QByteArray &data)
{
    return ex.Command(id, data);
}

std::optional<QByteArray> RowWriteBytes(const ParamRow &row)
{
    if (row.Unusable)
        return std::nullopt;
    if (row.Builtin)
        return BuiltinWriteBytes(ParamIdOf(row.Caption), row, row.DisplayValue);
    return ReadHexPairs(QStringView(row.HexValue).mid(HexPrefix.size()));
}

std::optional<QByteArray> BuiltinWriteBytes(quint16 id, const ParamRow &row, const QString &text)
{
    if (row.KeptBytes && text == row.DisplayValue)
        return row.KeptBytes;
    return EncodeTyped(id, text);
}

QString WriteLogLine(const ParamRow &row)
{
    //: the value of a parameter that has none
    const QString value =
        row.DisplayValue.isEmpty() ? QCoreApplication::translate("WriteResults", "(空)") : row.DisplayValue;
    //: the log line of one parameter's write: its name and value
    return QCoreApplication::translate("WriteResults", "设置参数：%1=%2").arg(row.Name, value);
}
