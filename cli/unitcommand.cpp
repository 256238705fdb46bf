#include "cli/batchunits.h"
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/comparisonoutput.h"
#include "cli/exitcodes.h"
#include "cli/unitwork.h"
#include "core/hostporttext.h"

#include <QElapsedTimer>

namespace
{
int acknowledged(const WriteOutcome &outcome)
{
    int n = 0;
    for (const WriteOutcome::Row &row : outcome.rows)
        n += row.acknowledged() ? 1 : 0;
    return n;
}

// The first row that was not acknowledged, or null.
const WriteOutcome::Row *firstFailure(const WriteOutcome &outcome)
{
    for (const WriteOutcome::Row &row : outcome.rows)
        if (!row.acknowledged())
            return &row;
    return nullptr;
}

QString stoppedText(int written, qsizetype total)
{
    return QStringLiteral("stopped after %1 of %2 rows (interrupted)").arg(written).arg(total);
}

// The rows written, checked and read back: how the unit ends when its writing went wrong.
// Returns false after filling in the report's result and code.
bool writeSucceeded(const RowByRowWrite &write, qsizetype total, UnitReport &report)
{
    report.written = acknowledged(write.outcome);
    if (const WriteOutcome::Row *failed = firstFailure(write.outcome)) {
        report.result = QStringLiteral("write failed: %1 %2").arg(failed->caption, failed->text);
        report.code = QString::fromLatin1(OutcomeCodeOf(failed->outcome()));
        return false;
    }
    if (write.stopped) {
        report.result = stoppedText(report.written, total);
        report.code = QString::fromLatin1(OutcomeCode::Interrupted);
        return false;
    }
    return true;
}

bool verified(CliSession &s, const CompareOutcome &readBack, UnitReport &report)
{
    report.differed = int(readBack.differences.size());
    if (readBack.ok())
        return true;
    report.result = QStringLiteral("verify failed: ") + ComparisonText(s, readBack);
    report.code = QString::fromLatin1(ComparisonCode(readBack));
    return false;
}

// write-all of the main table but the skipped rows, read back when asked.
void provisionByWriteAll(CliSession &s, UnitReport &report)
{
    QList<RowToWrite> rows;
    const ParamTable &main = s.core.table(TableKind::Main);
    for (const int at : s.core.RowsToWriteAll(s.options.skip))
        rows.append({main.row(at).Caption, main.row(at).Name, main.row(at).DisplayValue});
    const RowByRowWrite write = WriteRowByRow(s.core, rows);
    if (!writeSucceeded(write, rows.size(), report))
        return;
    if (s.options.verify && !verified(s, s.core.VerifyWrite(write.outcome), report))
        return;
    report.result = QStringLiteral("ok");
    report.passed = true;
}

// apply: only the rows that differ from the file, always read back.
void provisionByApply(CliSession &s, UnitReport &report)
{
    const ApplyOutcome apply = ApplyFile(s.core, s.options.skip, false);
    report.changed = apply.changed();
    if (!apply.compared.read.ok()) {
        report.result = QStringLiteral("read failed: ") + ComparisonText(s, apply.compared);
        report.code = QString::fromLatin1(ComparisonCode(apply.compared));
        return;
    }
    if (!writeSucceeded(apply.written, apply.differing.size(), report))
        return;
    if (apply.verified && !verified(s, *apply.verified, report))
        return;
    const QString leftOut = LeftOutText(apply.leftOut);
    const QString changed = apply.differing.isEmpty()
                                ? QStringLiteral("unchanged")
                                : QStringLiteral("changed %1").arg(report.changed->join(QLatin1Char(' ')));
    report.result =
        QStringLiteral("ok (%1)").arg(leftOut.isEmpty() ? changed : changed + QStringLiteral("; ") + leftOut);
    report.passed = true;
}
} // namespace

// One unit of a batch, run by the batch in a process of its own: the unit named (IMEI,
// version), then provisioned. Reports as "unit" in its JSON.
int RunBatchUnit(CliSession &s)
{
    QElapsedTimer timer;
    timer.start();
    UnitReport report;
    report.port =
        s.options.hasSerial() ? s.options.serialDevice : HostPortText(s.options.tcpHost, s.options.tcpPort);
    report.imei = s.core.device().GetImei().value;
    report.version = s.core.device().GetVersion().value;
    if (s.options.applyFile)
        provisionByApply(s, report);
    else
        provisionByWriteAll(s, report);
    report.seconds = double(timer.elapsed()) / 1000.0;
    s.result.set("unit", UnitJson(report));
    const QByteArray code = report.code.toLatin1();
    return s.result.end({report.passed ? ExitOk : ExitDevice, code.constData(), report.result});
}
