#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/comparisonoutput.h"
#include "cli/exitcodes.h"

// diff: the device's values against the table's, which stay as loaded.
int RunDiff(CliSession &s)
{
    const CompareOutcome outcome = s.core.DiffWithDevice();
    const bool equal = outcome.ok();
    const QString text = ComparisonText(s, outcome);
    if (s.options.json) {
        const nlohmann::ordered_json object{{"equal", equal},
                                            {"result", text.toStdString()},
                                            {"compared", outcome.compared},
                                            {"differences", DifferencesJson(outcome, "file")}};
        s.ui.out(QString::fromStdString(object.dump()));
    } else {
        PrintDifferences(s, outcome, DiffExpectedLabel);
    }
    if (!outcome.read.ok())
        s.ui.err(text);
    else if (!s.options.json)
        s.ui.out(text);
    return equal ? ExitOk : ExitDevice;
}
