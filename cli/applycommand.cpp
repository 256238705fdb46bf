/*
 * Brings a unit to a file's values: ApplyFile compares the unit with the file, writes the rows
 * that differ (with --check it only reports them) and may read them back. RunApply puts the
 * comparison, the written rows and any read-back mismatches into the result, prints rows and
 * differences unless output is JSON, and then hands everything to applyOutcome. applyOutcome picks
 * the exit code and the verdict text, checking each way the run can end in a fixed order.
 */
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/comparisonoutput.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"
#include "cli/unitwork.h"

#include <nlohmann/json.hpp>

namespace
{
nlohmann::ordered_json idsJson(const QStringList &ids)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString &id : ids)
        list.push_back(JsonText(id));
    return list;
}

// "1 row", "9 rows".
QString rowCount(qsizetype n)
{
    return n == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(n);
}

// "; not compared: 0091 (protected at this access level)", or nothing.
QString leftOutSuffix(const ApplyOutcome &apply)
{
    const QString text = LeftOutText(apply.leftOut);
    return text.isEmpty() ? text : QStringLiteral("; ") + text;
}

// How the run ended: the read's failure, the first row not written, the read back, a stop, or
// the unit's values (changed or not).
RunOutcome applyOutcome(CliSession &s, const ApplyOutcome &apply)
{
    // A failed read means nothing was compared, so it outranks every later check.
    if (!apply.compared.read.ok())
        return {ExitDevice, ComparisonCode(apply.compared), ComparisonText(s, apply.compared)};
    const QStringList changed = apply.changed();
    // This comes before the --check test, so a check run with no differences reports "unchanged"
    // rather than an empty "would write" list.
    if (apply.differing.isEmpty())
        return {ExitOk, OutcomeCode::Ok,
                QStringLiteral("unchanged: the unit holds the file's values (%1 compared)")
                        .arg(rowCount(apply.compared.compared)) +
                    leftOutSuffix(apply)};
    if (apply.check)
        return {ExitOk, OutcomeCode::Ok,
                QStringLiteral("would write %1: %2")
                        .arg(rowCount(changed.size()), changed.join(QStringLiteral(", "))) +
                    leftOutSuffix(apply)};
    // The first unacknowledged row decides the result, and its own outcome gives the code; for
    // example "0042 port: timeout".
    for (const WriteOutcome::Row &row : apply.written.outcome.rows)
        if (!row.acknowledged())
            return {ExitDevice, OutcomeCodeOf(row.outcome()),
                    QStringLiteral("%1 %2: %3").arg(row.caption, row.name, row.text)};
    // This is reached only when every row in the list was acknowledged, so the count of changed
    // rows is what got through before the stop.
    if (apply.written.stopped)
        return {
            ExitDevice, OutcomeCode::Interrupted,
            QStringLiteral("stopped after %1 of %2 rows").arg(changed.size()).arg(apply.differing.size())};
    // verified is present only when a read-back ran; a value that did not match is a device
    // failure even though every write was acknowledged.
    if (apply.verified && !apply.verified->ok())
        return {ExitDevice, ComparisonCode(*apply.verified), ComparisonText(s, *apply.verified)};
    return {ExitOk, OutcomeCode::Ok,
            QStringLiteral("changed %1 and read back: %2")
                    .arg(rowCount(changed.size()), changed.join(QStringLiteral(", "))) +
                leftOutSuffix(apply)};
}
} // namespace

// apply FILE: the unit brought to the file's values, writing only the rows that differ.
int RunApply(CliSession &s)
{
    const ApplyOutcome apply = ApplyFile(s.core, s.options.skip, s.options.check);
    // The reported differences are replaced with the rows the apply found differing, so --check
    // output and the "differences" field name the rows it would write.
    CompareOutcome before = apply.compared;
    before.differences = apply.differing;
    s.result.set("check", apply.check);
    s.result.set("changed", idsJson(apply.changed()));
    s.result.set("compared", apply.compared.compared);
    s.result.set("not_compared", LeftOutJson(apply.leftOut));
    s.result.set("differences", DifferencesJson(before, "file"));
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const WriteOutcome::Row &row : apply.written.outcome.rows) {
        rows.push_back({{"id", JsonText(row.caption)},
                        {"name", JsonText(row.name)},
                        {"value", JsonText(row.value)},
                        {"result", JsonText(row.text)}});
        // In JSON mode the rows go only into "rows", which keeps stdout to the single JSON result.
        if (!s.options.json)
            s.ui.out(TerminalSafeFields({row.caption, row.name, row.value, row.text}));
    }
    s.result.set("rows", rows);
    if (apply.verified)
        s.result.set("mismatched", DifferencesJson(*apply.verified, "sent"));
    if (!s.options.json) {
        if (apply.check)
            PrintDifferences(s, before, DiffExpectedLabel);
        if (apply.verified)
            PrintDifferences(s, *apply.verified, VerifyExpectedLabel);
    }
    const RunOutcome outcome = applyOutcome(s, apply);
    // With --check the rows that differ and the verdict are the answer; otherwise stdout holds
    // the rows written.
    return s.end(outcome, apply.check ? SuccessText::Stdout : SuccessText::Stderr);
}
