#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"

#include <nlohmann/json.hpp>

// A row the load refused is never written, and rows that share a CMDID cannot each be written
// by id: a command that writes the file's values would report a unit provisioned that is not.
int CheckDefinitionRows(CliSession &s)
{
    const QStringList &problems = s.loaded.rowProblems;
    // The catalogue replaces the file's rows of the main table before anything is written.
    if (problems.isEmpty() || (s.options.builtin && s.options.table == CliOptions::Table::Main))
        return ExitOk;
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const QString &problem : problems)
        lines.push_back(JsonText(problem));
    s.result.set("problems", lines);
    const QString first = TerminalSafe(problems.first());
    const QString more = problems.size() > 1
                             ? QStringLiteral(" (and %1 more, listed above)").arg(problems.size() - 1)
                             : QString();
    return s.end({ExitUsage, OutcomeCode::InvalidValue,
                  QStringLiteral("%1 writes no unit from %2: %3%4")
                      .arg(s.options.command, s.options.defs, first, more)});
}
