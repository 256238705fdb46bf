#include "params/writing.h"

#include "params/paramtable.h"
#include "params/typedcodec.h"
#include "protocol/exchange.h"
#include "protocol/hex.h"
#include "protocol/resulttexts.h"

namespace
{

// -4 says what the other set commands say for it.
const ResultTexts WriteTexts{"[参数设置成功]", "[参数设置失败]", "[参数设置失败，设备无响应！]",
                             "[参数设置失败，输入了非法内容！]", "[参数设置失败，返回帧校验错误！]"};

// The text shown for a result: any failure the table has no text for (an acknowledgement word
// other than F0/F1, the link gone) is a failed write too. Without a text the panel would keep
// saying "正在设置，请稍候..." after the write had ended.
int shownResult(int result)
{
    return ResultText(result, WriteTexts).isEmpty() ? FrameResult::Refused : result;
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

// WriteParam on the row found in one given table: the write run writes the rows of the table
// it walks, also when both tables are current.
int writeParamIn(Exchange &ex, ParamTable &table, const QString &caption, const QString &text,
                 QByteArray *sent)
{
    const int at = table.findForWrite(caption);
    if (at < 0)
        return WriteResult::NoSuchRow;
    // A copy: the tables stay live while the acknowledgement is awaited.
    const ParamRow row = table.row(at);
    const quint16 id = ParamIdOf(caption);

    ex.ui.setResult(WritingText);
    ex.ui.addLog(WriteLogLine(row));
    const std::optional<QByteArray> data =
        row.Builtin ? BuiltinWriteBytes(id, row, text) : HexPairsToBytes(row.HexValue.mid(HexPrefix.size()));
    int result = WriteResult::Invalid;
    if (data) {
        result = SetParam(ex, id, *data);
        if (sent)
            *sent = *data;
    }
    ReportResult(ex.ui, shownResult(result), WriteTexts);
    return result;
}

} // namespace

bool WriteOutcome::ok() const
{
    if (!linkOpen)
        return false;
    for (const Row &row : rows)
        if (row.result != FrameResult::Acknowledged)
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
        reportProgress(hooks, table->row(at), n + 1, int(toWrite.size()));
        if (hooks.selectRow)
            hooks.selectRow(*table, at);
        const QString caption = table->row(at).Caption;
        QByteArray sent;
        if (const std::optional<int> result = WriteSelectedParam(ex, *table, at, hooks, &sent))
            outcome.rows.append({caption, *result, sent});
    }
    return outcome;
}

WriteOutcome WriteAllParams(Exchange &ex, ParamTables &tables, const WriteHooks &hooks,
                            const QStringList &skip)
{
    ParamTable &main = tables.main;
    QList<int> rows;
    for (int i = 0; i < main.size(); ++i)
        if (!main.row(i).isGroup() && !skip.contains(main.row(i).Caption, Qt::CaseInsensitive))
            rows.append(i);

    // Each row's run writes one row; the batch reports its own progress over all of them.
    WriteHooks runHooks = hooks;
    runHooks.progress = nullptr;

    WriteOutcome outcome;
    outcome.linkOpen = true;
    for (int n = 0; n < rows.size(); ++n) {
        if (ex.state.AppClosing)
            break;
        const int at = rows.at(n);
        if (at >= main.size())
            break;
        const ParamRow row = main.row(at);
        reportProgress(hooks, row, n + 1, int(rows.size()));
        if (AddPending(ex.state, row.Caption))
            main.pendingChanged();
        if (hooks.selectRow)
            hooks.selectRow(main, at);
        const WriteOutcome run = WritePendingParams(ex, tables, runHooks);
        outcome.linkOpen = outcome.linkOpen && run.linkOpen;
        outcome.rows += run.rows;
    }
    return outcome;
}

std::optional<int> WriteSelectedParam(Exchange &ex, ParamTable &table, int at, const WriteHooks &hooks,
                                      QByteArray *sentOut)
{
    if (at < 0 || at >= table.size())
        return std::nullopt;
    const ParamRow row = table.row(at);
    if (row.isGroup() || IsProtectedRow(row, ex.state))
        return std::nullopt;

    // A built-in row has no hex value: its shown text is what the typed encoder takes.
    const QString text = row.Builtin ? row.DisplayValue : row.HexValue.mid(HexPrefix.size());
    QByteArray sent;
    const int result = writeParamIn(ex, table, row.Caption, text, &sent);
    if (sentOut)
        *sentOut = sent;
    if (result == WriteResult::Invalid && hooks.clearEditor)
        hooks.clearEditor();
    const bool sameRow = at < table.size() && table.row(at).Caption == row.Caption;
    if (result == FrameResult::Acknowledged && sameRow) {
        if (row.Builtin)
            table.setBuiltinValue(at, table.row(at).DisplayValue, sent);
        else
            table.setValues(at, HexPrefix + text, table.row(at).DisplayValue);
    }
    return result;
}

int WriteParam(Exchange &ex, ParamTables &tables, const QString &caption, const QString &text,
               QByteArray *sent)
{
    ParamTable *table = CurrentTable(tables, ex.state);
    if (!table)
        return WriteResult::NoSuchRow;
    return writeParamIn(ex, *table, caption, text, sent);
}

int SetParam(Exchange &ex, quint16 id, const QByteArray &data)
{
    return ex.Command(id, data);
}

std::optional<QByteArray> BuiltinWriteBytes(quint16 id, const ParamRow &row, const QString &text)
{
    if (row.KeptBytes && text == row.DisplayValue)
        return row.KeptBytes;
    return EncodeTyped(id, text);
}

QString WriteLogLine(const ParamRow &row)
{
    const QString value = row.DisplayValue.isEmpty() ? QStringLiteral("(空)") : row.DisplayValue;
    return QStringLiteral("设置参数：") + row.Name + QLatin1Char('=') + value;
}
