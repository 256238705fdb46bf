// dtuctl: the DTU configuration tool from the command line.

#include "cli/batchrun.h"
#include "cli/clisession.h"
#include "cli/commands.h"
#include "cli/exitcodes.h"
#include "cli/listencommand.h"
#include "cli/outputtargets.h"
#include "cli/passwordsource.h"
#include "cli/unitwork.h"
#include "i18n/translation.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <csignal>

namespace
{
// A usage error (or a file the options name that cannot be read): on stderr, and with --json as
// the run's one object.
int usageError(const QStringList &arguments, const QString &error, const char *code = OutcomeCode::Usage)
{
    QTextStream(stderr) << "dtuctl: " << error << "\n(dtuctl --help shows the usage)\n";
    if (arguments.contains(QStringLiteral("--json"))) {
        RunResult result;
        result.end({ExitUsage, code, error});
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << result.line(ExitUsage) << '\n';
    }
    return ExitUsage;
}
} // namespace

int main(int argc, char *argv[])
{
    // A file-size limit makes a write fail with EFBIG, reported like any failed write, instead
    // of ending the process half way through a file.
    std::signal(SIGXFSZ, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("dtuctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(DTU_VERSION));
    const QStringList arguments = app.arguments().mid(1);
    // The texts a person reads in the language asked for; never a remembered one, so a script's
    // output changes only with its own environment or options.
    InstallLanguage(app, LanguageOption(arguments).value_or(SystemLanguage()));

    // The listener needs no device and no files: it runs apart from the device commands.
    if (const std::optional<int> listened = RunListenCommand(arguments))
        return *listened;

    CliParse parse = ParseCommandLine(arguments);
    if (!parse.options)
        return usageError(arguments, parse.error);
    if (parse.options->help) {
        QTextStream(stdout) << UsageText() << "\nWithout a device:\n" << ListenUsageText();
        return ExitOk;
    }
    if (parse.options->version) {
        QTextStream(stdout) << "dtuctl " << DTU_VERSION << '\n';
        return ExitOk;
    }
    if (const int index = FirstNonUtf8Argument(argc, argv))
        return usageError(arguments, NonUtf8ArgumentError(index));

    // Only a TCP link sends a password, so only then is its file read. A batch's unit gets its
    // password through the environment.
    if (parse.options->hasTcp() || !parse.options->targets.isEmpty()) {
        const PasswordChoice password = RunPassword(*parse.options);
        if (!password.error.isEmpty())
            return usageError(arguments, password.error, OutcomeCode::File);
        parse.options->password = password.password;
    }

    // A batch's unit: its batch tells it to stop with SIGTERM, which it heeds after the row it
    // is writing.
    if (parse.options->command == QLatin1String(BatchUnitCommand))
        StopAfterRowOnSigterm();

    // The subsystems' diagnostics are for developers; dtuctl says what matters itself.
    if (!parse.options->trace)
        QLoggingCategory::setFilterRules(QStringLiteral("dtu.*=false"));

    CliSession session(*parse.options);
    const int rc = RunCommand(session);
    session.closeLink();
    if (session.options.json)
        session.ui.out(session.result.line(rc));
    return rc;
}
