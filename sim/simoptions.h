#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The most units one dtusim serves (--units).
constexpr int MaxSimUnits = 1000;

// What dtusim was asked to do on its command line.
struct SimOptions {
    bool pty = false;
    QString linkPath; // a symlink to the pseudo-terminal
    bool tcp = false;
    QString tcpHost = QStringLiteral("127.0.0.1");
    quint16 tcpPort = 8888;
    QString password = QStringLiteral("908172");
    QString scriptPath = QStringLiteral("script.js");
    QString defsPath;
    int chatterMs = 0;
    QString imei;       // --imei: what the IMEI read returns (empty: the simulator's own)
    int units = 1;      // --units: simulated DTUs served side by side, each on its own pty and port
    QStringList faults; // fault words, as on the control line
    quint32 seed = 1;   // the noise fault's draws, so a noisy run can be repeated
    // --centre: where transparent data from the serial side goes. Only this; the data-centre
    // address among the device's parameters is never dialled.
    QString centreHost;
    quint16 centrePort = 0;
    bool hasCentre() const { return centrePort != 0; }
};

// The part of --help after the options: the faults and the control lines on stdin.
QString SimControlHelpText();

// Parses the arguments (the program name first). Without --pty and --tcp both run with their
// defaults. Returns nothing and a message for bad arguments; --help gives the usage as message.
std::optional<SimOptions> ParseSimOptions(const QStringList &arguments, QString *message);
