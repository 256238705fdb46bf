/*
 * Carries one command-line run through its steps: script, definition file, serial settings, link,
 * table, closing the link, and the outcome. Each int step returns ExitOk to go on, or the exit
 * status that end has already recorded, so the caller stops at the first other value.
 * serialSettings reads loaded, so loadDefinitions must run before it.
 */
#include "cli/clisession.h"

#include "cli/exitcodes.h"
#include "cli/scriptsearch.h"
#include "cli/serialoptions.h"
#include "cli/terminaltext.h"
#include "core/hostporttext.h"

CliSession::CliSession(const CliOptions &given) : options(given), ui(given.json, given.trace)
{
    core.SetTraceAll(options.trace);
    core.SetFastReplies(options.fast);
}

int CliSession::end(const RunOutcome &outcome, SuccessText shown)
{
    // Failures always go to stderr, even with JSON. Success text is printed only without JSON, on
    // the stream shown names, and Unshown prints nothing.
    if (outcome.exit != ExitOk || (shown == SuccessText::Stderr && !options.json))
        ui.err(outcome.text);
    else if (shown == SuccessText::Stdout && !options.json)
        ui.out(outcome.text);
    return result.end(outcome);
}

int CliSession::loadScript()
{
    // An empty path means no script was found; the choice's error text explains why.
    const ScriptChoice script = FindScript(options.script);
    if (script.path.isEmpty())
        return end({ExitUsage, OutcomeCode::File, script.error()});
    // A script found by the search rather than named is announced on stderr and recorded in the
    // result.
    if (script.announced) {
        ui.err(ScriptAnnouncement(script.path));
        result.set("script", JsonText(script.path));
    }
    QString error;
    if (!core.LoadScript(script.path, &error))
        return end({ExitUsage, OutcomeCode::File,
                    QStringLiteral("cannot read the script %1 (--script): %2").arg(script.path, error)});
    scriptPath = script.path;
    return ExitOk;
}

int CliSession::loadDefinitions()
{
    // Without --defs, loaded stays default-constructed.
    if (options.defs.isEmpty())
        return ExitOk;
    loaded = core.LoadDefinitionFile(options.defs);
    if (!loaded.ok)
        return end({ExitUsage, OutcomeCode::File,
                    QStringLiteral("cannot load %1: %2").arg(options.defs, loaded.error)});
    // Such rows are read and written by no command; those that write the file refuse it.
    for (const QString &problem : loaded.rowProblems)
        ui.err(TerminalSafe(problem));
    // The window keeps the rows before an entry it could not build; a command working on a
    // part of the file would report the rest as done.
    if (const std::optional<DefinitionLoadCut> &cut = loaded.cut)
        return end({ExitUsage, OutcomeCode::File,
                    QStringLiteral("cannot load %1: %2 stopped after %3 rows, at the parameter %4 %5: %6")
                        .arg(options.defs, cut->path, QString::number(cut->rowsLoaded), cut->caption,
                             cut->name, cut->reason)});
    return ExitOk;
}

SerialSettings CliSession::serialSettings()
{
    // Warns only for a serial run, and only for a setting the command line left to the file.
    if (options.hasSerial()) {
        if (options.baud.isEmpty())
            if (const QString warning = FileBaudWarning(loaded.baudrate); !warning.isEmpty())
                ui.err(warning);
        if (options.format.isEmpty())
            if (const QString warning = FileFormatWarning(loaded.comOption); !warning.isEmpty())
                ui.err(warning);
    }
    // Takes the first non-empty of the command line, the file and the default.
    auto pick = [](const QString &given, const QString &fromFile, const QString &fallback) {
        return !given.isEmpty() ? given : !fromFile.isEmpty() ? fromFile : fallback;
    };
    SerialSettings settings;
    settings.deviceName = options.serialDevice;
    settings.baudText = pick(options.baud, loaded.baudrate, DefaultBaudText);
    settings.formatText = pick(options.format, loaded.comOption, DefaultFormatText);
    return settings;
}

int CliSession::openLink(const SerialSettings &settings)
{
    if (options.hasSerial()) {
        const PortState port = core.OpenPort(settings);
        if (!port.open()) {
            const int rc =
                end({ExitLink, OutcomeCode::Link, port.panelText() + QStringLiteral(": ") + port.reason});
            // The hint follows the failure text on stderr and is added to the result as well.
            if (!port.hint().isEmpty()) {
                ui.err(port.hint());
                result.set("hint", JsonText(port.hint()));
            }
            return rc;
        }
        return ExitOk;
    }

    // Another run writing the same unit would leave it with a mix of both runs' values.
    if (tcpLock.take(options.tcpHost, options.tcpPort) == TcpUnitLock::Result::InUse)
        return end({ExitLink, OutcomeCode::InUse,
                    QStringLiteral("%1 is in use by another run (waited %2 s for it)")
                        .arg(HostPortText(options.tcpHost, options.tcpPort))
                        .arg(TcpUnitLockWaitMs / 1000)});

    TcpSettings tcpSettings;
    tcpSettings.host = options.tcpHost;
    tcpSettings.port = options.tcpPort;
    tcpSettings.password = options.password;
    // Only reached once the lock is held; tcpLock is a member, so it stays held for the session's
    // lifetime.
    const TcpConnectOutcome tcp = core.ConnectTcpAndWait(tcpSettings);
    if (!tcp.connected())
        return end(
            {ExitLink, OutcomeCode::Link,
             QStringLiteral("%1 (%2): %3")
                 .arg(TcpFailedText.text(), HostPortText(options.tcpHost, options.tcpPort), tcp.reason)});
    return ExitOk;
}

void CliSession::closeLink()
{
    // The port is always closed, and TCP is disconnected only when it is connected.
    core.ClosePort();
    if (core.tcpConnected())
        core.DisconnectTcp();
}

void CliSession::showTable()
{
    if (options.builtin)
        core.UnlockLevel(AccessLevel::Advanced);
    // Any table other than Extended shows the main table.
    core.ShowPage(options.table == CliOptions::Table::Extended ? Page::ExtendedTable : Page::MainTable);
}
