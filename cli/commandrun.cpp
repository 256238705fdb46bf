/*
 * Turns the command named in the session's options into an exit status. RunCommand finds the
 * command's table entry and hands it to run. For most commands, run loads the script and
 * definition files, makes the checks that come before the link, opens the link, shows the table
 * and then runs the command. Script and action errors thrown anywhere on that path end the run as
 * usage results.
 */
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/commandtable.h"
#include "cli/exitcodes.h"

namespace
{
int run(CliSession &s, const CliCommand &command)
{
    // Commands that open their own ports get nothing loaded or opened here; they start from a bare
    // session.
    if (command.link == CommandLink::OwnPorts)
        return command.run(s);
    if (int rc = s.loadScript(); rc != ExitOk)
        return rc;
    if (int rc = s.loadDefinitions(); rc != ExitOk)
        return rc;
    const bool extended = s.options.table == CliOptions::Table::Extended;
    if (extended && !s.core.extendedTableLoaded())
        return s.end({ExitUsage, OutcomeCode::Usage,
                      QStringLiteral(
                          "--table ext needs a definition file that names an extended file (ExParamFile)")});
    if (command.beforeLink)
        if (int rc = command.beforeLink(s); rc != ExitOk)
            return rc;
    if (int rc = s.openLink(s.serialSettings()); rc != ExitOk)
        return rc;
    s.showTable();
    return command.run(s);
}
} // namespace

int RunCommand(CliSession &s)
{
    const CliCommand *command = FindCliCommand(s.options.command);
    if (!command) // parsing refuses it first
        return s.end(
            {ExitUsage, OutcomeCode::Usage, QStringLiteral("unknown command %1").arg(s.options.command)});
    try {
        return run(s, *command);
    } catch (const ScriptError &error) {
        s.ui.showScriptError(error.text());
        return s.result.end(
            {ExitUsage, OutcomeCode::Script, QStringLiteral("script error: ") + error.text()});
    } catch (const ActionError &error) { // a frame too long to send: nothing went out
        return s.end({ExitUsage, OutcomeCode::InvalidValue, error.text()});
    }
}
