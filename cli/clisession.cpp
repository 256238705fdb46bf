#include "cli/clisession.h"

#include "cli/exitcodes.h"

constexpr int TcpConnectTimeoutMs = 5000;

CliSession::CliSession(const CliOptions &given) : options(given), ui(given.json, given.trace)
{
    core.state.TraceAll = options.trace;
    core.state.FastReplies = options.fast;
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
    bool ended = false;
    QObject scope; // ends the connection below when this function returns
    QObject::connect(&core.connection, &Connection::tcpStateChanged, &scope, [&ended](TcpLinkState state) {
        ended = state == TcpLinkState::Failed || state == TcpLinkState::Closed;
    });
    core.ConnectTcp(tcpSettings);
    const qint64 until = waiter.now() + TcpConnectTimeoutMs;
    while (!core.tcp.isConnected() && !ended && waiter.now() < until)
        waiter.sleep(PollStepMs);
    if (!core.tcp.isConnected()) {
        // An attempt the host never answers ends here, at the time-out, not with a socket error.
        const QString reason =
            ended ? core.tcp.errorText() : SocketErrorText(QAbstractSocket::SocketTimeoutError);
        ui.err(QStringLiteral("%1 (%2:%3): %4")
                   .arg(TcpFailedText, options.tcpHost)
                   .arg(options.tcpPort)
                   .arg(reason));
        return ExitLink;
    }
    // Let the connection finish its own set-up (access level, channel) before any command.
    waiter.sleep(PollStepMs);
    return ExitOk;
}

void CliSession::closeLink()
{
    if (core.serial.isOpen())
        core.serial.close();
    if (core.tcp.isConnected())
        core.DisconnectTcp();
}

void CliSession::showTable()
{
    if (options.builtin)
        core.UnlockLevel(2);
    core.ShowPage(options.table == CliOptions::Table::Extended ? Page::ExtendedTable : Page::MainTable);
}
