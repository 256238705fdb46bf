#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/comparisonoutput.h"
#include "cli/exitcodes.h"

// diff: the device's values against the table's, which stay as loaded.
int RunDiff(CliSession &s)
{
    const QList<LeftOutRow> leftOut = LeftOutRows(s.core);
    const CompareOutcome outcome = s.core.DiffWithDevice();
    const bool equal = outcome.ok();
    QString text = ComparisonText(s, outcome);
    if (outcome.read.ok() && !leftOut.isEmpty())
        text += QStringLiteral("; ") + LeftOutText(leftOut);
    s.result.set("equal", equal);
    s.result.set("compared", outcome.compared);
    s.result.set("not_compared", LeftOutJson(leftOut));
    s.result.set("differences", DifferencesJson(outcome, "file"));
    if (!s.options.json)
        PrintDifferences(s, outcome, DiffExpectedLabel);
    if (!outcome.read.ok())
        return s.end({ExitDevice, ComparisonCode(outcome), text});
    // The verdict is the answer, equal or not: on stdout after the rows that differ.
    if (!s.options.json)
        s.ui.out(text);
    return s.result.end({equal ? ExitOk : ExitDevice, ComparisonCode(outcome), text});
}
