#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/comparisonoutput.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"
#include "core/boundedtext.h"
#include "protocol/frame.h"
#include "protocol/hex.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace
{
struct Assignment {
    QString id;
    QString value;
    int row = -1; // in the current table, once found
};

// Why the row's editor would not take the text; empty when it would.
QString refusal(CliSession &s, const ParamRow &row, const EditorFill &fill, const QString &text)
{
    // A value or a mask may be megabytes: the message repeats their beginning.
    const QString prefix =
        QStringLiteral("%1 (%2): \"%3\" ")
            .arg(row.Caption, row.Name, TerminalSafe(BoundedText(text, MessageValueLimit)));
    if (fill.kind == EditorKind::None)
        return QStringLiteral("%1 has no value editor").arg(row.Caption);
    if (fill.kind == EditorKind::List) {
        if (!fill.items.contains(text))
            return prefix + QStringLiteral("is not one of: %1")
                                .arg(BoundedText(fill.items.join(QStringLiteral(", ")), MessageValueLimit));
    } else {
        for (const QChar c : text)
            if (!KeyAllowed(fill.allowedChars, c))
                return prefix + QStringLiteral("holds a character outside \"%1\"")
                                    .arg(TerminalSafe(BoundedText(fill.allowedChars, MessageValueLimit)));
        if (!FitsMaxLength(fill.maxLength, text))
            return prefix + QStringLiteral("is longer than %1 bytes").arg(fill.maxLength);
    }
    if (row.Builtin) {
        if (!BuiltinWriteBytes(ParamIdOf(row.Caption), row, text))
            return prefix + QStringLiteral("is not a valid value");
        return QString();
    }
    QString error;
    if (!s.core.FileRowTakes(row, fill.kind, text, &error))
        return prefix + (error.isEmpty() ? QStringLiteral("does not convert (OnSet)")
                                         : TerminalSafe(BoundedText(error, MessageValueLimit)));
    return QString();
}

// Finds and checks every row before any of them is touched. Returns an error message.
QString checkAssignments(CliSession &s, const ParamTable &table, QList<Assignment> &assignments)
{
    for (Assignment &a : assignments) {
        a.row = table.findForWrite(a.id);
        if (a.row < 0)
            return QStringLiteral("unknown ID %1: the current table has no such row")
                .arg(TerminalSafe(BoundedText(a.id, MessageValueLimit)));
        const ParamRow &row = table.row(a.row);
        if (s.core.rowProtected(row))
            return QStringLiteral("%1 is protected: writing it needs access level 2 (--builtin)")
                .arg(row.Caption);
        const std::optional<EditorFill> fill = s.core.FillEditor(a.row);
        if (!fill)
            return QStringLiteral("unknown ID %1").arg(TerminalSafe(BoundedText(a.id, MessageValueLimit)));
        if (const QString why = refusal(s, row, *fill, a.value); !why.isEmpty())
            return why;
    }
    return QString();
}

// The row a written caption belongs to: the current table's first, as the write run found it.
const ParamRow *writtenRow(CliSession &s, const QString &caption)
{
    for (const ParamTable *table :
         {s.core.currentTable(), &s.core.table(TableKind::Main), &s.core.table(TableKind::Extended)}) {
        if (!table)
            continue;
        if (const int at = table->findForWrite(caption); at >= 0)
            return &table->row(at);
    }
    return nullptr;
}

// Each written row logs its "设置参数：" line, then the result text the window shows for it.
QStringList resultTexts(const QStringList &log, qsizetype from)
{
    QStringList texts;
    for (qsizetype i = from; i + 1 < log.size(); ++i)
        if (log.at(i).startsWith(QStringLiteral("设置参数：")))
            texts << log.at(++i);
    return texts;
}

// One written row: a line on stdout, or a member of the JSON's rows.
void reportRow(CliSession &s, nlohmann::ordered_json &rows, const QStringList &fields)
{
    if (s.options.json)
        rows.push_back({{"id", JsonText(fields.at(0))},
                        {"name", JsonText(fields.at(1))},
                        {"value", JsonText(fields.at(2))},
                        {"result", JsonText(fields.at(3))}});
    else
        s.ui.out(TerminalSafeFields(fields));
}

// The run's code: the link's absence, else the first row that failed, else the read back's.
const char *writeCode(const WriteOutcome &outcome, const std::optional<CompareOutcome> &verified)
{
    if (!outcome.linkOpen)
        return OutcomeCode::Link;
    for (const WriteOutcome::Row &row : outcome.rows)
        if (row.result != FrameResult::Acknowledged)
            return FrameResultCode(row.result);
    return verified ? ComparisonCode(*verified) : OutcomeCode::Ok;
}

// Prints the rows of a write run or a batch and returns the exit status.
int finishWrite(CliSession &s, const WriteOutcome &outcome, qsizetype logFrom, bool verify)
{
    const QStringList texts = resultTexts(s.ui.log(), logFrom);
    QString result = outcome.linkOpen ? QString() : NoLinkMessage;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (qsizetype i = 0; i < outcome.rows.size(); ++i) {
        const WriteOutcome::Row &written = outcome.rows.at(i);
        const ParamRow *row = writtenRow(s, written.caption);
        const QString name = row ? row->Name : QString();
        const QString value = row ? row->DisplayValue : QString();
        const QString text = texts.value(i, WritingText);
        if (result.isEmpty() && written.result != FrameResult::Acknowledged)
            result = text;
        reportRow(s, rows, {written.caption, name, value, text});
    }
    bool ok = outcome.ok();
    if (result.isEmpty())
        result = texts.isEmpty() ? QStringLiteral("nothing written") : texts.last();
    // Only a write that the device accepted is worth reading back.
    std::optional<CompareOutcome> verified;
    if (ok && verify) {
        verified = s.core.VerifyWrite(outcome);
        ok = verified->ok();
        result = ComparisonText(s, *verified);
        if (!s.options.json)
            PrintDifferences(s, *verified, VerifyExpectedLabel);
    }
    s.result.set("rows", rows);
    if (verified)
        s.result.set("differences", DifferencesJson(*verified, "sent"));
    if (!ok || !s.options.json)
        s.ui.err(result);
    return s.result.end(ok ? ExitOk : ExitDevice, ok ? OutcomeCode::Ok : writeCode(outcome, verified),
                        result);
}
} // namespace

// write ID=VALUE: every row is found and its text checked by the row's own editor and codec
// before any row is changed, so a bad argument exits 2 with nothing written.
int RunWrite(CliSession &s)
{
    QList<Assignment> assignments;
    for (const QString &arg : s.options.args) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        assignments.append({arg.left(eq), arg.mid(eq + 1)});
    }
    s.result.set("rows", nlohmann::ordered_json::array());
    const ParamTable *table = s.core.currentTable();
    if (!table)
        return s.fail(ExitUsage, OutcomeCode::Usage,
                      QStringLiteral("no parameter table is current on this channel"));
    if (const QString error = checkAssignments(s, *table, assignments); !error.isEmpty())
        return s.fail(ExitUsage, OutcomeCode::InvalidValue, error);
    // Each row gets its text as the value editor gives it: filled, then committed (pending).
    for (const Assignment &a : assignments) {
        const std::optional<EditorFill> fill = s.core.FillEditor(a.row);
        if (fill && fill->kind == EditorKind::List)
            s.core.CommitListChoice(a.row, a.value);
        else
            s.core.CommitEdit(a.row, a.value);
    }
    const qsizetype logFrom = s.ui.log().size();
    return finishWrite(s, s.core.WritePendingParams(), logFrom, s.options.verify);
}

// write-all: the batch write of the main table as loaded, progress on a terminal's stderr.
int RunWriteAll(CliSession &s)
{
    const WriteProgressOnTerminal progress(s);
    const qsizetype logFrom = s.ui.log().size();
    return finishWrite(s, s.core.WriteAllParams(), logFrom, s.options.verify);
}

// clone: the batch write of a saved file but the target's own rows, always read back.
int RunClone(CliSession &s)
{
    const WriteProgressOnTerminal progress(s);
    const qsizetype logFrom = s.ui.log().size();
    return finishWrite(s, s.core.WriteAllParams(s.options.skip), logFrom, true);
}

WriteProgressOnTerminal::WriteProgressOnTerminal(CliSession &s)
{
    if (!isatty(STDERR_FILENO))
        return;
    QObject::connect(&s.core, &Session::writeProgress, &scope_, [&s](const WriteProgress &p) {
        s.ui.err(QStringLiteral("writing %1 of %2: %3 %4").arg(p.number).arg(p.total).arg(p.caption, p.name));
    });
}
