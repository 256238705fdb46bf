#include "cli/listencommand.h"

#include "cli/exitcodes.h"
#include "link/datacentrelistener.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace
{
void print(const QString &line)
{
    // Flushed line by line: whoever watches the listener sees each chunk as it arrives.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

int usageError(const QString &error)
{
    QTextStream(stderr) << "dtuctl: " << error << "\n(dtuctl --help shows the usage)\n";
    return ExitUsage;
}
} // namespace

QString ListenUsageText()
{
    return QStringLiteral(
        "  listen --port N [--host ADDRESS]\n"
        "                           a data-centre listener: prints \"listening: HOST:PORT\", then each\n"
        "                           connection and each chunk that arrives as PEER: HEX |TEXT|, until "
        "stopped;\n"
        "                           --port 0 takes a free port, --host defaults to every address\n");
}

std::optional<int> RunListenCommand(const QStringList &arguments)
{
    if (!arguments.contains(QStringLiteral("listen")))
        return std::nullopt;
    QCommandLineParser parser;
    const QCommandLineOption port("port", QString(), QStringLiteral("N")), host("host", QString(), "ADDRESS");
    parser.addOptions({port, host});
    if (!parser.parse(QStringList{QStringLiteral("dtuctl")} + arguments))
        return parser.positionalArguments() == QStringList{QStringLiteral("listen")}
                   ? std::optional<int>(usageError(parser.errorText()))
                   : std::nullopt;
    if (parser.positionalArguments() != QStringList{QStringLiteral("listen")})
        return std::nullopt;

    bool ok = false;
    const uint number = parser.value(port).toUInt(&ok);
    if (!parser.isSet(port) || !ok || number > 65535)
        return usageError(QStringLiteral("listen takes --port N, a port from 0 to 65535"));
    const QHostAddress address(parser.isSet(host) ? parser.value(host) : QStringLiteral("0.0.0.0"));
    if (address.isNull())
        return usageError(QStringLiteral("listen: \"%1\" is not an IP address").arg(parser.value(host)));

    DataCentreListener listener;
    QObject::connect(&listener, &DataCentreListener::connected,
                     [](const QString &peer) { print(QStringLiteral("connected: ") + peer); });
    QObject::connect(
        &listener, &DataCentreListener::received,
        [](const QString &peer, const QByteArray &bytes) { print(DataCentreLine(peer, bytes)); });
    QObject::connect(&listener, &DataCentreListener::disconnected,
                     [](const QString &peer) { print(QStringLiteral("disconnected: ") + peer); });
    if (!listener.listen(address, quint16(number))) {
        QTextStream(stderr) << "dtuctl: cannot listen on " << address.toString() << ':' << number << ": "
                            << listener.errorText() << '\n';
        return ExitLink;
    }
    print(QStringLiteral("listening: ") + listener.address());
    return QCoreApplication::exec();
}
