#include "cli/comparisonoutput.h"

#include "cli/clisession.h"
#include "cli/terminaltext.h"

nlohmann::ordered_json DifferencesJson(const CompareOutcome &outcome, const char *expectedKey)
{
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const RowDifference &d : outcome.differences) {
        nlohmann::ordered_json row{{"id", d.caption.toStdString()}, {"name", d.name.toStdString()}};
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
