#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"

#include <QElapsedTimer>
#include <QSaveFile>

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
        n += row.result == FrameResult::Acknowledged ? 1 : 0;
    return n;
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
        report.result = QStringLiteral("write failed: ") + s.ui.result();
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

} // namespace

// batch: the units one after another, each with a session of its own, so one unit's failure
// or state never reaches the next. The report is written whole at the end, never half.
int RunBatch(const CliOptions &options)
{
    {
        // Files that cannot be loaded would fail every unit the same way: say so once.
        CliSession probe(options);
        if (int rc = probe.loadScript(); rc != ExitOk)
            return rc;
        if (int rc = probe.loadDefinitions(); rc != ExitOk)
            return rc;
    }
    CliFrontend console(options.json, false);
    QStringList lines{QStringLiteral("port,imei,version,result,written,differed,seconds")};
    bool allPassed = true;
    for (const QString &port : options.ports) {
        const UnitReport report = runUnit(options, port);
        allPassed = allPassed && report.passed;
        lines << csvLine(report);
        console.out(QStringList{report.port, report.result}.join(QLatin1Char('\t')));
    }
    QSaveFile file(options.report);
    const QByteArray csv = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        console.err(QStringLiteral("cannot write the report %1: %2").arg(options.report, file.errorString()));
        return ExitUsage;
    }
    return allPassed ? ExitOk : ExitDevice;
}
