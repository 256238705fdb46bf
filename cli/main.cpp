// dtuctl: the DTU configuration tool from the command line.

#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/listencommand.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

namespace
{
int run(CliSession &s)
{
    if (int rc = s.loadScript(); rc != ExitOk)
        return rc;
    if (int rc = s.loadDefinitions(); rc != ExitOk)
        return rc;
    const bool extended = s.options.table == CliOptions::Table::Extended;
    if (extended && !s.core.extendedTableLoaded()) {
        s.ui.err(
            QStringLiteral("--table ext needs a definition file that names an extended file (ExParamFile)"));
        return ExitUsage;
    }
    if (s.options.command == "save")
        if (int rc = CheckSaveTarget(s); rc != ExitOk)
            return rc;
    if (int rc = s.openLink(s.serialSettings()); rc != ExitOk)
        return rc;
    s.showTable();

    const QString &c = s.options.command;
    if (c == "read")
        return RunRead(s);
    if (c == "send")
        return RunSend(s);
    if (c == "write")
        return RunWrite(s);
    if (c == "write-all")
        return RunWriteAll(s);
    if (c == "save")
        return RunSave(s);
    if (c == "diff")
        return RunDiff(s);
    if (c == "clone")
        return RunClone(s);
    return RunDeviceCommand(s);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtuctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DTU_VERSION));

    // The listener needs no device and no files: it runs apart from the device commands.
    if (const std::optional<int> listened = RunListenCommand(app.arguments().mid(1)))
        return *listened;

    QTextStream err(stderr);
    const CliParse parse = ParseCommandLine(app.arguments().mid(1));
    if (!parse.options) {
        err << "dtuctl: " << parse.error << "\n(dtuctl --help shows the usage)\n";
        return ExitUsage;
    }
    if (parse.options->help) {
        QTextStream(stdout) << UsageText() << "\nWithout a device:\n" << ListenUsageText();
        return ExitOk;
    }
    if (parse.options->version) {
        QTextStream(stdout) << "dtuctl " << DTU_VERSION << '\n';
        return ExitOk;
    }

    // The subsystems' diagnostics are for developers; dtuctl says what matters itself.
    if (!parse.options->trace)
        QLoggingCategory::setFilterRules(QStringLiteral("dtu.*=false"));

    if (parse.options->command == "batch")
        return RunBatch(*parse.options);

    CliSession session(*parse.options);
    int rc = ExitOk;
    try {
        rc = run(session);
    } catch (const ScriptError &error) {
        session.ui.showScriptError(error.text());
        rc = ExitUsage;
    } catch (const ActionError &error) { // a frame too long to send: nothing went out
        session.ui.err(error.text());
        rc = ExitUsage;
    }
    session.closeLink();
    return rc;
}
