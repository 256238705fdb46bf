#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/outputtargets.h"
#include "cli/scriptsearch.h"
#include "core/wholefile.h"
#include "params/definitionwriter.h"

#include <QElapsedTimer>

namespace
{

// One unit's line of the report.
struct UnitReport {
    QString port;
    QString imei;
    QString version;
    QString result;
    int written = 0;
    int differed = 0;
    double seconds = 0;
    bool passed = false;
};

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString csvLine(const UnitReport &r)
{
    return QStringList{csvField(r.port),
                       csvField(r.imei),
                       csvField(r.version),
                       csvField(r.result),
                       QString::number(r.written),
                       QString::number(r.differed),
                       QString::number(r.seconds, 'f', 2)}
        .join(QLatin1Char(','));
}

int acknowledged(const WriteOutcome &outcome)
{
    int n = 0;
    for (const WriteOutcome::Row &row : outcome.rows)
        n += row.acknowledged() ? 1 : 0;
    return n;
}

// The text of the first row that was not acknowledged; empty when there is none.
QString firstFailure(const WriteOutcome &outcome)
{
    for (const WriteOutcome::Row &row : outcome.rows)
        if (!row.acknowledged())
            return row.text;
    return QString();
}

// Opens the unit's port, names the unit, writes every row but the skipped ones and, when asked,
// reads them back. Fills in the report and says whether the unit passed.
void provisionUnit(CliSession &s, UnitReport &report)
{
    if (s.loadScript() != ExitOk || s.loadDefinitions() != ExitOk) {
        report.result = QStringLiteral("files could not be loaded");
        return;
    }
    if (s.openLink(s.serialSettings()) != ExitOk) {
        report.result = QStringLiteral("port could not be opened");
        return;
    }
    s.showTable();
    report.imei = s.core.device().GetImei().value;
    report.version = s.core.device().GetVersion().value;
    const WriteOutcome outcome = s.core.WriteAllParams(s.options.skip);
    report.written = acknowledged(outcome);
    if (!outcome.ok()) {
        const QString failure = outcome.linkOpen ? firstFailure(outcome) : NoLinkMessage;
        report.result = QStringLiteral("write failed: ") + failure;
        return;
    }
    if (s.options.verify) {
        const CompareOutcome verified = s.core.VerifyWrite(outcome);
        report.differed = int(verified.differences.size());
        if (!verified.ok()) {
            report.result = QStringLiteral("verify failed: ") + s.ui.result();
            return;
        }
    }
    report.result = QStringLiteral("ok");
    report.passed = true;
}

UnitReport runUnit(const CliOptions &options, const QString &port)
{
    CliOptions unitOptions = options;
    unitOptions.serialDevice = port;
    CliSession s(unitOptions);
    UnitReport report;
    report.port = port;
    QElapsedTimer timer;
    timer.start();
    try {
        provisionUnit(s, report);
    } catch (const ScriptError &error) {
        report.result = QStringLiteral("script error: ") + error.text();
        report.passed = false;
    } catch (const ActionError &error) {
        report.result = error.text();
        report.passed = false;
    }
    s.closeLink();
    report.seconds = double(timer.elapsed()) / 1000.0;
    return report;
}

nlohmann::ordered_json unitJson(const UnitReport &r)
{
    return {{"port", JsonText(r.port)},     {"imei", JsonText(r.imei)}, {"version", JsonText(r.version)},
            {"result", JsonText(r.result)}, {"passed", r.passed},       {"written", r.written},
            {"differed", r.differed},       {"seconds", r.seconds}};
}

// Ends the batch: the message on stderr when it failed, but not for a unit that failed (it has
// said so on its line and in the report).
int endBatch(CliSession &s, const RunOutcome &outcome)
{
    if (outcome.exit != ExitOk && outcome.exit != ExitDevice)
        s.ui.err(outcome.text);
    return s.result.end(outcome);
}
} // namespace

// batch: the units one after another, each with a session of its own, so one unit's failure
// or state never reaches the next. The report is written whole at the end, never half.
int RunBatch(CliSession &s)
{
    const CliOptions &given = s.options;
    s.result.set("report", JsonText(given.report));
    s.result.set("units", nlohmann::ordered_json::array());
    // Every unit loads the script found once.
    CliOptions options = given;
    {
        // Files that cannot be loaded would fail every unit the same way: say so once.
        CliSession probe(options);
        if (int rc = probe.loadScript(); rc != ExitOk)
            return endBatch(s, {ExitCode(rc), OutcomeCode::File, probe.result.result()});
        if (int rc = probe.loadDefinitions(); rc != ExitOk)
            return endBatch(s, {ExitCode(rc), OutcomeCode::File, probe.result.result()});
        if (probe.core.RowsToWriteAll(options.skip).isEmpty())
            return endBatch(s, {ExitUsage, OutcomeCode::NothingToWrite,
                                NothingToWriteText + QStringLiteral(" (no unit was touched)")});
        options.script = probe.scriptPath;
        if (FindScript(given.script).announced)
            s.result.set("script", JsonText(probe.scriptPath));
        if (const QString clash = OutputClash(options.report, probe); !clash.isEmpty())
            return endBatch(s, {ExitUsage, OutcomeCode::Usage, QStringLiteral("--report: ") + clash});
    }
    // Found before any unit is touched, by the rules the report is written by.
    if (QString problem; !CanWriteWholeFile(options.report, &problem))
        return endBatch(s, {ExitUsage, OutcomeCode::File,
                            QStringLiteral("cannot write the report %1: %2 (no unit was touched)")
                                .arg(options.report, problem)});

    QStringList lines{QStringLiteral("port,imei,version,result,written,differed,seconds")};
    nlohmann::ordered_json units = nlohmann::ordered_json::array();
    bool allPassed = true;
    for (const QString &port : options.ports) {
        const UnitReport report = runUnit(options, port);
        allPassed = allPassed && report.passed;
        lines << csvLine(report);
        units.push_back(unitJson(report));
        if (!given.json)
            s.ui.out(QStringList{report.port, report.result}.join(QLatin1Char('\t')));
    }
    s.result.set("units", units);
    const QByteArray csv = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const WholeFileWrite written = WriteWholeFile(options.report, csv);
    if (!written.ok)
        return endBatch(s, {ExitOutput, OutcomeCode::OutputFailed,
                            QStringLiteral("the units were done, but the report %1 could not be written: %2")
                                .arg(options.report, written.error)});
    if (!allPassed)
        return endBatch(s, {ExitDevice, OutcomeCode::UnitsFailed,
                            QStringLiteral("not every unit passed: see %1").arg(options.report)});
    return endBatch(s, {ExitOk, OutcomeCode::Ok, QStringLiteral("every unit passed")});
}
