#include "cli/clisession.h"

#include "cli/exitcodes.h"

CliSession::CliSession(const CliOptions &given) : options(given), ui(given.json, given.trace)
{
    core.SetTraceAll(options.trace);
    core.SetFastReplies(options.fast);
}

int CliSession::loadScript()
{
    QString error;
    if (!core.LoadScript(options.script, &error)) {
        ui.err(QStringLiteral("cannot read the script %1: %2").arg(options.script, error));
        return ExitUsage;
    }
    return ExitOk;
}

int CliSession::loadDefinitions()
{
    if (options.defs.isEmpty())
        return ExitOk;
    loaded = core.LoadDefinitionFile(options.defs);
    if (!loaded.ok) {
        ui.err(QStringLiteral("cannot load %1: %2").arg(options.defs, loaded.error));
        return ExitUsage;
    }
    return ExitOk;
}

SerialSettings CliSession::serialSettings() const
{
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
            ui.err(port.panelText() + QStringLiteral(": ") + port.reason);
            if (!port.hint().isEmpty())
                ui.err(port.hint());
            return ExitLink;
        }
        return ExitOk;
    }

    TcpSettings tcpSettings;
    tcpSettings.host = options.tcpHost;
    tcpSettings.port = options.tcpPort;
    tcpSettings.password = options.password;
    const TcpConnectOutcome tcp = core.ConnectTcpAndWait(tcpSettings);
    if (!tcp.connected()) {
        ui.err(QStringLiteral("%1 (%2:%3): %4")
                   .arg(TcpFailedText, options.tcpHost)
                   .arg(options.tcpPort)
                   .arg(tcp.reason));
        return ExitLink;
    }
    return ExitOk;
}

void CliSession::closeLink()
{
    core.ClosePort();
    if (core.tcpConnected())
        core.DisconnectTcp();
}

void CliSession::showTable()
{
    if (options.builtin)
        core.UnlockLevel(AccessLevel::Advanced);
    core.ShowPage(options.table == CliOptions::Table::Extended ? Page::ExtendedTable : Page::MainTable);
}
