#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/comparisonoutput.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace
{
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
        if (!row.acknowledged())
            return OutcomeCodeOf(row.outcome());
    return verified ? ComparisonCode(*verified) : OutcomeCode::Ok;
}

// Prints the rows of a write run or a batch, and its read-back check when the session made one
// (it reads every write back while verification is on), and returns the exit status.
int finishWrite(CliSession &s, const WriteOutcome &outcome)
{
    QString result = outcome.linkOpen ? QString() : NoLinkMessage;
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const WriteOutcome::Row &written : outcome.rows) {
        if (result.isEmpty() && !written.acknowledged())
            result = written.text;
        reportRow(s, rows, {written.caption, written.name, written.value, written.text});
    }
    if (result.isEmpty())
        result = outcome.rows.isEmpty() ? QStringLiteral("nothing written") : outcome.rows.last().text;
    const std::optional<CompareOutcome> &verified = outcome.readBack;
    if (verified) {
        result = ComparisonText(s, *verified);
        if (!s.options.json)
            PrintDifferences(s, *verified, VerifyExpectedLabel);
    }
    s.result.set("rows", rows);
    if (verified)
        s.result.set("differences", DifferencesJson(*verified, "sent"));
    if (outcome.confirmed())
        return s.end({ExitOk, OutcomeCode::Ok, result}, SuccessText::Stderr);
    return s.end({ExitDevice, writeCode(outcome, verified), result});
}
} // namespace

// write ID=VALUE: every text is checked by its row's own editor and codec before any row is
// changed, so a bad argument exits 2 with nothing written.
int RunWrite(CliSession &s)
{
    QList<ValueAssignment> assignments;
    for (const QString &arg : s.options.args)
        assignments.append(AssignmentFromArgument(arg));
    s.result.set("rows", nlohmann::ordered_json::array());
    if (!s.core.currentTable())
        return s.end(
            {ExitUsage, OutcomeCode::Usage, QStringLiteral("no parameter table is current on this channel")});
    s.core.SetVerifyAfterWrite(s.options.verify);
    const AssignmentsOutcome outcome = s.core.WriteAssignments(assignments);
    if (!outcome.accepted())
        return s.end(
            {ExitUsage, OutcomeCode::InvalidValue, TerminalSafe(RefusalMessage(outcome.refusals.first()))});
    return finishWrite(s, outcome.written);
}

// write-all: the batch write of the main table as loaded, progress on a terminal's stderr.
int RunWriteAll(CliSession &s)
{
    const WriteProgressOnTerminal progress(s);
    s.core.SetVerifyAfterWrite(s.options.verify);
    return finishWrite(s, s.core.WriteAllParams());
}

// clone: the batch write of a saved file but the target's own rows, always read back.
int RunClone(CliSession &s)
{
    const WriteProgressOnTerminal progress(s);
    s.core.SetVerifyAfterWrite(true);
    return finishWrite(s, s.core.WriteAllParams(s.options.skip));
}

int CheckRowsToWrite(CliSession &s)
{
    if (const int rc = CheckDefinitionRows(s); rc != ExitOk)
        return rc;
    if (!s.core.RowsToWriteAll(s.options.skip).isEmpty())
        return ExitOk;
    s.result.set("rows", nlohmann::ordered_json::array());
    return s.end({ExitUsage, OutcomeCode::NothingToWrite, NothingToWriteText});
}

WriteProgressOnTerminal::WriteProgressOnTerminal(CliSession &s)
{
    if (!isatty(STDERR_FILENO))
        return;
    QObject::connect(&s.core, &Session::writeProgress, &scope_, [&s](const WriteProgress &p) {
        s.ui.err(QStringLiteral("writing %1 of %2: %3 %4").arg(p.number).arg(p.total).arg(p.caption, p.name));
    });
}
