#include "cli/clisession.h"

#include "cli/exitcodes.h"

constexpr int TcpConnectTimeoutMs = 5000;

CliSession::CliSession(const CliOptions &options) : options(options), ui(options.json, options.trace)
{
    state.TraceAll = options.trace;
}

int CliSession::loadScript()
{
    QString error;
    if (!script.LoadScript(options.script, &error)) {
        ui.err(QStringLiteral("cannot read the script %1: %2").arg(options.script, error));
        return ExitUsage;
    }
    return ExitOk;
}

int CliSession::loadDefinitions()
{
    if (options.defs.isEmpty())
        return ExitOk;
    DefinitionContext context{state, script, tables, store};
    loaded = LoadDefinitionFile(context, options.defs);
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
        const PortState port = connection.OpenPort(settings);
        if (!port.open) {
            ui.err(port.panelText + QStringLiteral(": ") + serial.errorText());
            return ExitLink;
        }
        return ExitOk;
    }

    TcpSettings tcpSettings;
    tcpSettings.host = options.tcpHost;
    tcpSettings.port = options.tcpPort;
    tcpSettings.password = options.password;
    QString label;
    QObject scope;  // ends the connection below when this function returns
    QObject::connect(&connection, &Connection::tcpLabelChanged, &scope,
                     [&label](const QString &text) { label = text; });
    connection.connectTcp(tcpSettings);
    const qint64 until = waiter.now() + TcpConnectTimeoutMs;
    while (!tcp.isConnected() && label != TcpFailedText && waiter.now() < until)
        waiter.sleep(PollStepMs);
    if (!tcp.isConnected()) {
        ui.err(QStringLiteral("%1 (%2:%3)").arg(TcpFailedText, options.tcpHost).arg(options.tcpPort));
        return ExitLink;
    }
    // Let the connection finish its own set-up (access level, channel) before any command.
    waiter.sleep(PollStepMs);
    return ExitOk;
}

void CliSession::closeLink()
{
    if (serial.isOpen())
        serial.close();
    if (tcp.isConnected())
        tcp.disconnectFromDevice();
}
