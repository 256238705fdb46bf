/*
 * Writes a unit's rows one at a time, so a stop request or a lost link ends the work between rows.
 * Applies a definition file by first diffing it with the device. SIGTERM only sets a flag, which
 * WriteRowByRow checks before each row. ApplyFile drops skipped rows from the diff and writes the
 * differing ones row by row. It verifies only when every write was acknowledged and none was
 * stopped.
 */
#include "cli/unitwork.h"

#include "session/session.h"

#include <csignal>

namespace
{
// Being volatile sig_atomic_t lets the handler set it without other synchronization. Nothing here
// clears it once set.
volatile std::sig_atomic_t stopRequested = 0;

void onStopSignal(int)
{
    RequestUnitStop();
}
} // namespace

void RequestUnitStop()
{
    stopRequested = 1;
}

bool UnitStopRequested()
{
    return stopRequested != 0;
}

void StopAfterRowOnSigterm()
{
    // sa_flags stays zero, so SA_RESTART is not set. A blocking call interrupted by SIGTERM
    // returns with EINTR.
    struct sigaction action {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
}

RowByRowWrite WriteRowByRow(Session &core, const QList<RowToWrite> &rows)
{
    RowByRowWrite write;
    write.outcome.linkOpen = true;
    for (qsizetype n = 0; n < rows.size(); ++n) {
        if (UnitStopRequested()) {
            write.stopped = true;
            break;
        }
        const WriteOutcome run = core.WriteRows({rows.at(n).caption});
        if (!run.linkOpen) { // the link went between two rows: nothing more can be sent
            // Every unsent row, this one included, is recorded as LinkLost. The outcome still
            // lists each remaining row, and its first failure names where writing stopped.
            for (qsizetype m = n; m < rows.size(); ++m)
                write.outcome.rows.append({rows.at(m).caption,
                                           rows.at(m).name,
                                           rows.at(m).value,
                                           WriteResult::LinkLost,
                                           LinkLostText,
                                           {}});
            break;
        }
        write.outcome.rows += run.rows;
        // A unit that leaves a row unanswered is not answering: waiting out every further row
        // would only hold the run up.
        if (!run.rows.isEmpty() && run.rows.last().result == FrameResult::NoReply)
            break;
    }
    return write;
}

QStringList ApplyOutcome::changed() const
{
    QStringList ids;
    // In check mode nothing is written, so the changed rows are the differing ones.
    if (check) {
        for (const RowDifference &d : differing)
            ids << d.caption;
        return ids;
    }
    for (const WriteOutcome::Row &row : written.outcome.rows)
        if (row.acknowledged())
            ids << row.caption;
    return ids;
}

bool ApplyOutcome::ok() const
{
    if (!compared.read.ok())
        return false;
    if (check || differing.isEmpty())
        return true;
    return !written.stopped && written.outcome.ok() && verified && verified->ok();
}

ApplyOutcome ApplyFile(Session &core, const QStringList &skip, bool check)
{
    ApplyOutcome apply;
    apply.check = check;
    apply.leftOut = LeftOutRows(core, skip);
    apply.compared = core.DiffWithDevice();
    if (!apply.compared.read.ok())
        return apply;
    // A skipped row is left out of the comparison: neither counted nor a difference.
    apply.compared.compared -= int(SkippedCount(apply.leftOut));
    QList<RowDifference> compared;
    for (const RowDifference &d : apply.compared.differences)
        if (!skip.contains(d.caption, Qt::CaseInsensitive))
            compared.append(d);
    apply.compared.differences = compared;
    apply.differing = compared;
    if (check || apply.differing.isEmpty())
        return apply;
    QList<RowToWrite> rows;
    for (const RowDifference &d : apply.differing)
        rows.append({d.caption, d.name, d.expectedText});
    apply.written = WriteRowByRow(core, rows);
    if (apply.written.outcome.ok() && !apply.written.stopped)
        apply.verified = core.VerifyWrite(apply.written.outcome);
    return apply;
}
