#include "params/comparing.h"

#include "params/paramtable.h"
#include "protocol/exchange.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

namespace
{

// Holds the values of both tables and puts them back when it ends, whatever the read did.
// Meanwhile every value is emptied, so a row the device's reply leaves out shows as not read.
class ValuesKeeper
{
public:
    explicit ValuesKeeper(ParamTables &tables)
        : tables_(tables), main_(tables.main.rows()), ext_(tables.ext.rows())
    {
        empty(tables.main);
        empty(tables.ext);
    }
    ~ValuesKeeper()
    {
        restore(tables_.main, main_);
        restore(tables_.ext, ext_);
    }
    ValuesKeeper(const ValuesKeeper &) = delete;
    ValuesKeeper &operator=(const ValuesKeeper &) = delete;

private:
    static void empty(ParamTable &table)
    {
        for (int i = 0; i < table.size(); ++i) {
            if (table.row(i).isGroup())
                continue;
            if (table.row(i).Builtin)
                table.setBuiltinValue(i, QString(), std::nullopt);
            else
                table.setValues(i, QString(), QString()); // no "HEX:": not read
        }
    }
    static void restore(ParamTable &table, const QList<ParamRow> &kept)
    {
        for (int i = 0; i < table.size() && i < kept.size(); ++i) {
            const ParamRow &row = kept.at(i);
            if (table.row(i).Caption != row.Caption)
                continue;
            if (row.Builtin)
                table.setBuiltinValue(i, row.DisplayValue, row.KeptBytes);
            else
                table.setValues(i, row.HexValue, row.DisplayValue);
        }
    }

    ParamTables &tables_;
    const QList<ParamRow> main_;
    const QList<ParamRow> ext_;
};

// The device's value of a caption once the read has decoded it, as decoding placed it.
std::optional<QByteArray> deviceBytes(const ParamRow &row)
{
    if (row.Builtin)
        return row.KeptBytes;
    if (!row.HexValue.startsWith(HexPrefix))
        return std::nullopt;
    return ReadHexPairs(QStringView(row.HexValue).mid(HexPrefix.size()));
}

} // namespace

QList<ExpectedValue> TableValues(ParamTables &tables, const AppState &state)
{
    QList<ExpectedValue> values;
    for (ParamTable *table : CurrentTables(tables, state)) {
        for (const ParamRow &row : table->rows()) {
            if (row.isGroup() || IsProtectedRow(row, state))
                continue;
            if (const std::optional<QByteArray> bytes = RowWriteBytes(row))
                values.append({row.Caption, row.Name, *bytes, row.DisplayValue});
        }
    }
    return values;
}

QList<ExpectedValue> WrittenValues(const WriteOutcome &written)
{
    QList<ExpectedValue> values;
    for (const WriteOutcome::Row &row : written.rows)
        if (row.acknowledged())
            values.append({row.caption, row.name, row.sent, row.value});
    return values;
}

CompareOutcome CompareWithDevice(Exchange &ex, ParamTables &tables, const QList<ExpectedValue> &expected,
                                 const HideEditorHook &hideEditor)
{
    CompareOutcome outcome;
    if (!ex.link.anyOpen()) {
        ex.ui.showMessage(NoLinkMessage);
        outcome.read = {ReadResult::LinkClosed, {}, 0, {}};
        return outcome;
    }
    const ValuesKeeper keeper(tables);
    outcome.read = ReadCurrentTables(ex, tables, hideEditor);
    if (!outcome.read.ok())
        return outcome;
    ParamTable *table = CurrentTable(tables, ex.state);
    for (const ExpectedValue &value : expected) {
        const int at = table ? table->findForDecode(value.caption) : -1;
        const std::optional<QByteArray> device = at >= 0 ? deviceBytes(table->row(at)) : std::nullopt;
        ++outcome.compared;
        if (device == value.bytes)
            continue;
        const QString deviceText = device && at >= 0 ? table->row(at).DisplayValue : QString();
        outcome.differences.append({value.caption, value.name, device, deviceText, value.bytes, value.text});
    }
    return outcome;
}

QString ValueText(const std::optional<QByteArray> &bytes, const QString &text)
{
    if (!bytes)
        return QStringLiteral("(none)");
    const QString hex = HexPrefix + BytesToHex(*bytes);
    return text.isEmpty() ? hex : QStringLiteral("%1 (%2)").arg(hex, text);
}

QString DifferenceLine(const RowDifference &d, const QString &expectedLabel)
{
    //: a differing row: the value the device holds
    const QString device =
        QCoreApplication::translate("Comparison", "设备值=%1").arg(ValueText(d.device, d.deviceText));
    return QStringList{d.caption, d.name, device,
                       expectedLabel + QLatin1Char('=') + ValueText(d.expected, d.expectedText)}
        .join(QLatin1Char('\t'));
}

void ReportComparison(Frontend &ui, const CompareOutcome &outcome, const QString &title,
                      const QString &expectedLabel)
{
    if (!outcome.read.ok())
        return; // the read has said why
    for (const RowDifference &d : outcome.differences) {
        //: the log line of a differing row: the comparison's title, then the row
        ui.addLog(
            QCoreApplication::translate("Comparison", "%1：%2").arg(title, DifferenceLine(d, expectedLabel)));
    }
    //: %1 is the comparison's title ("read-back check"), %2 the number of rows that matched
    const QString passed = QCoreApplication::translate("Comparison", "[%1通过，%2项一致]");
    //: %1 is the comparison's title ("read-back check"), %2 the number of rows that differ
    const QString failed = QCoreApplication::translate("Comparison", "[%1失败，%2项不一致]");
    const QString verdict = outcome.differences.isEmpty()
                                ? passed.arg(title, QString::number(outcome.compared))
                                : failed.arg(title, QString::number(outcome.differences.size()));
    ui.addLog(verdict);
    ui.setResult(verdict);
}
