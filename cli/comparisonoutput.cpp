/*
 * Builds the report pieces for a comparison. One part is the list of table rows the comparison
 * leaves out, each with a reason tag, rendered as JSON or as one text line. Another is the list of
 * differing rows, as JSON or as tab-separated stdout lines. The last two functions derive a run's
 * text and code from a CompareOutcome, and a failed read takes precedence over any differences.
 */
#include "cli/comparisonoutput.h"

#include "cli/clisession.h"
#include "cli/terminaltext.h"
#include "session/session.h"

#include <algorithm>

namespace
{
// Reasons are stored and compared as these pointers, not by string content. A LeftOutRow must
// therefore carry one of these three constants for reasonText and SkippedCount to recognise it.
constexpr const char *Protected = "protected";
constexpr const char *Skipped = "skipped";
constexpr const char *NoValue = "no-value";

QString reasonText(const char *reason)
{
    if (reason == Protected)
        return QStringLiteral("protected at this access level");
    if (reason == Skipped)
        return QStringLiteral("skipped");
    // Any reason that is neither Protected nor Skipped reads as having nothing to compare;
    // LeftOutRows only ever sets NoValue here.
    return QStringLiteral("no value to compare");
}
} // namespace

QList<LeftOutRow> LeftOutRows(Session &core, const QStringList &skip)
{
    QList<LeftOutRow> rows;
    const ParamTable *table = core.currentTable();
    // With no current table there is nothing to leave out, so an empty list is returned rather
    // than an error.
    if (!table)
        return rows;
    for (const ParamRow &row : table->rows()) {
        if (row.isGroup())
            continue;
        // In this order, so that a skipped row is one the comparison would have counted.
        if (core.rowProtected(row))
            rows.append({row.Caption, row.Name, Protected});
        else if (!RowWriteBytes(row))
            rows.append({row.Caption, row.Name, NoValue});
        else if (skip.contains(row.Caption, Qt::CaseInsensitive))
            rows.append({row.Caption, row.Name, Skipped});
    }
    return rows;
}

qsizetype SkippedCount(const QList<LeftOutRow> &rows)
{
    return std::count_if(rows.begin(), rows.end(),
                         [](const LeftOutRow &row) { return row.reason == Skipped; });
}

nlohmann::ordered_json LeftOutJson(const QList<LeftOutRow> &rows)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const LeftOutRow &row : rows)
        list.push_back({{"id", JsonText(row.id)}, {"name", JsonText(row.name)}, {"reason", row.reason}});
    return list;
}

QString LeftOutText(const QList<LeftOutRow> &rows)
{
    QStringList named;
    for (const LeftOutRow &row : rows)
        named << QStringLiteral("%1 (%2)").arg(row.id, reasonText(row.reason));
    return named.isEmpty() ? QString() : QStringLiteral("not compared: ") + named.join(QStringLiteral(", "));
}

nlohmann::ordered_json DifferencesJson(const CompareOutcome &outcome, const char *expectedKey)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const RowDifference &d : outcome.differences) {
        nlohmann::ordered_json row{{"id", d.caption.toStdString()}, {"name", d.name.toStdString()}};
        // A row that the reply did not carry has no device value and is written as JSON null,
        // while the expected side is always text. expectedKey lets the caller choose the name of
        // that side.
        row["device"] = d.device ? nlohmann::ordered_json(ValueText(d.device, d.deviceText).toStdString())
                                 : nlohmann::ordered_json(nullptr);
        row[expectedKey] = ValueText(d.expected, d.expectedText).toStdString();
        rows.push_back(row);
    }
    return rows;
}

void PrintDifferences(CliSession &s, const CompareOutcome &outcome, const QString &expectedLabel)
{
    for (const RowDifference &d : outcome.differences)
        s.ui.out(TerminalSafeFields(DifferenceLine(d, expectedLabel).split(QLatin1Char('\t'))));
}

QString ComparisonText(CliSession &s, const CompareOutcome &outcome)
{
    // A failed read takes precedence over any differences found. A failed read with no text of its
    // own still gets a message.
    if (!outcome.read.ok())
        return outcome.read.text.isEmpty() ? QStringLiteral("nothing was read back") : outcome.read.text;
    return s.ui.result();
}

const char *ComparisonCode(const CompareOutcome &outcome)
{
    if (!outcome.read.ok())
        return FrameResultCode(outcome.read.code);
    return outcome.differences.isEmpty() ? OutcomeCode::Ok : OutcomeCode::Differs;
}
