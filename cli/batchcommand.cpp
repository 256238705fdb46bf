#include "cli/batchrun.h"
#include "cli/batchunits.h"
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/outputtargets.h"
#include "cli/scriptsearch.h"
#include "core/configfile.h"
#include "core/wholefile.h"

#include <QCoreApplication>

namespace
{
// Ends the batch: the message on stderr when it failed, but not for a unit that failed (it has
// said so on its line and in the report).
int endBatch(CliSession &s, const RunOutcome &outcome)
{
    if (outcome.exit != ExitOk && outcome.exit != ExitDevice)
        s.ui.err(outcome.text);
    return s.result.end(outcome);
}

// The units as given: the serial ports, or the lines of the targets file.
std::optional<QList<BatchUnit>> unitsOf(CliSession &s, RunOutcome *failure)
{
    QList<BatchUnit> units;
    for (const QString &port : s.options.ports)
        units.append({port, {}, 0, std::nullopt});
    if (s.options.targets.isEmpty())
        return units;
    QString error;
    const std::optional<QByteArray> bytes = ReadConfigFile(s.options.targets, &error);
    if (!bytes) {
        *failure = {ExitUsage, OutcomeCode::File,
                    QStringLiteral("cannot read the targets file %1: %2").arg(s.options.targets, error)};
        return std::nullopt;
    }
    const TargetsParse parse = ParseTargets(QString::fromUtf8(*bytes), MaintenancePort);
    if (!parse.error.isEmpty()) {
        *failure = {ExitUsage, OutcomeCode::Usage,
                    QStringLiteral("the targets file %1, %2 (no unit was touched)")
                        .arg(s.options.targets, parse.error)};
        return std::nullopt;
    }
    return parse.units;
}

// The command line of one unit's process, but its link: what every unit of the batch shares.
BatchRun::Settings unitSettings(const CliSession &s, const QString &scriptPath)
{
    const CliOptions &o = s.options;
    BatchRun::Settings settings;
    settings.program = QCoreApplication::applicationFilePath();
    settings.before = {QStringLiteral("--json"), QStringLiteral("--script"), scriptPath};
    if (!o.defs.isEmpty())
        settings.before << QStringLiteral("--defs") << o.defs;
    if (o.builtin)
        settings.before << QStringLiteral("--builtin");
    if (o.table == CliOptions::Table::Extended)
        settings.before << QStringLiteral("--table") << QStringLiteral("ext");
    if (!o.baud.isEmpty())
        settings.before << QStringLiteral("--baud") << o.baud;
    if (!o.format.isEmpty())
        settings.before << QStringLiteral("--format") << o.format;
    if (o.fast)
        settings.before << QStringLiteral("--fast");
    if (o.language)
        settings.before << QStringLiteral("--lang") << LanguageName(*o.language);
    if (o.trace)
        settings.before << QStringLiteral("--trace");
    settings.after = {QString::fromLatin1(BatchUnitCommand)};
    if (!o.skip.isEmpty())
        settings.after << QStringLiteral("--skip") << o.skip.join(QLatin1Char(','));
    if (o.verify)
        settings.after << QStringLiteral("--verify");
    if (o.applyFile)
        settings.after << QStringLiteral("--apply");
    settings.defaultPassword = o.password;
    settings.jobs = o.jobs;
    settings.unitTimeoutMs = o.unitTimeoutSecs * 1000;
    settings.forwardStderr = o.trace;
    return settings;
}
} // namespace

// batch: every unit in a dtuctl process of its own, up to --jobs at a time, so one unit's
// failure, state or hang never reaches another. The report is written whole at the end, never
// half; each unit's line goes to stderr as it finishes.
int RunBatch(CliSession &s)
{
    const CliOptions &options = s.options;
    s.result.set("report", JsonText(options.report));
    s.result.set("units", nlohmann::ordered_json::array());
    QString scriptPath;
    {
        // Files that cannot be loaded would fail every unit the same way: say so once.
        CliSession probe(options);
        if (int rc = probe.loadScript(); rc != ExitOk)
            return endBatch(s, {ExitCode(rc), OutcomeCode::File, probe.result.result()});
        if (int rc = probe.loadDefinitions(); rc != ExitOk)
            return endBatch(s, {ExitCode(rc), OutcomeCode::File, probe.result.result()});
        if (int rc = CheckDefinitionRows(probe); rc != ExitOk) {
            nlohmann::ordered_json problems = nlohmann::ordered_json::array();
            for (const QString &problem : probe.loaded.rowProblems)
                problems.push_back(JsonText(problem));
            s.result.set("problems", problems);
            return endBatch(s, {ExitCode(rc), OutcomeCode::InvalidValue,
                                probe.result.result() + QStringLiteral(" (no unit was touched)")});
        }
        if (probe.core.RowsToWriteAll(options.skip).isEmpty())
            return endBatch(s, {ExitUsage, OutcomeCode::NothingToWrite,
                                NothingToWriteText + QStringLiteral(" (no unit was touched)")});
        scriptPath = probe.scriptPath;
        if (FindScript(options.script).announced)
            s.result.set("script", JsonText(probe.scriptPath));
        if (const QString clash = OutputClash(options.report, probe); !clash.isEmpty())
            return endBatch(s, {ExitUsage, OutcomeCode::Usage, QStringLiteral("--report: ") + clash});
    }
    RunOutcome failure;
    const std::optional<QList<BatchUnit>> units = unitsOf(s, &failure);
    if (!units)
        return endBatch(s, failure);
    // Found before any unit is touched, by the rules the report is written by.
    if (QString problem; !CanWriteWholeFile(options.report, &problem))
        return endBatch(s, {ExitUsage, OutcomeCode::File,
                            QStringLiteral("cannot write the report %1: %2 (no unit was touched)")
                                .arg(options.report, problem)});

    s.ui.err(ReportHeader);
    BatchRun batch(unitSettings(s, scriptPath), *units);
    const QList<UnitReport> reports = batch.run([&s](const UnitReport &unit) { s.ui.err(ReportLine(unit)); });

    QStringList lines{ReportHeader};
    nlohmann::ordered_json unitsJson = nlohmann::ordered_json::array();
    bool allPassed = true;
    for (const UnitReport &report : reports) {
        allPassed = allPassed && report.passed;
        lines << ReportLine(report);
        unitsJson.push_back(UnitJson(report));
    }
    s.result.set("units", unitsJson);
    const QByteArray csv = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const WholeFileWrite written = WriteWholeFile(options.report, csv);
    if (!written.ok)
        return endBatch(s, {ExitOutput, OutcomeCode::OutputFailed,
                            QStringLiteral("the units were done, but the report %1 could not be written: %2")
                                .arg(options.report, written.error)});
    if (batch.interrupted())
        return endBatch(s, {ExitDevice, OutcomeCode::Interrupted,
                            QStringLiteral("interrupted: see %1 for the units done").arg(options.report)});
    if (!allPassed)
        return endBatch(s, {ExitDevice, OutcomeCode::UnitsFailed,
                            QStringLiteral("not every unit passed: see %1").arg(options.report)});
    return endBatch(s, {ExitOk, OutcomeCode::Ok, QStringLiteral("every unit passed")});
}
