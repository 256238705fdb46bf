#pragma once

#include "i18n/language.h"
#include "link/tcpmaintenancelink.h"

#include <QString>
#include <QStringList>
#include <optional>

// A batch's bounds: the most units at the same time, and a unit's default time bound.
constexpr int MaxJobs = 128;
constexpr int DefaultUnitTimeoutSecs = 300;

// What dtuctl was asked to do, parsed from its command line.
struct CliOptions {
    // Link
    QString serialDevice; // --serial
    QString baud;    // --baud, a rate of the window's list or a custom rate (empty: from the definition file,
                     // else 57600)
    QString format;  // --format, one of the window's list (empty: from the definition file, else 8N1)
    QString tcpHost; // --tcp HOST[:PORT]
    quint16 tcpPort = MaintenancePort;
    QString password = TcpSettings().password; // --password, or the default until ChoosePassword
    bool passwordGiven = false;                // --password was given
    QString passwordFile;                      // --password-file FILE
    // Files
    QString script; // --script; empty: ./script.js, ~/dtuconf/script.js, the installed examples' script.js
    QString defs;
    bool builtin = false;
    enum class Table { Main, Extended } table = Table::Main;
    // Output
    bool json = false;
    bool trace = false;
    bool fast = false;                // --fast: a reply ends as soon as it forms one whole frame
    std::optional<Language> language; // --lang; nothing: the system's
    bool help = false;
    bool version = false;
    // Command
    QString command;
    QStringList args;
    // send
    bool sendHex = false;
    bool sendCrc = false;
    int repeat = 1;
    int listenMs = 1000;
    // write, write-all, clone, batch
    bool verify = false; // --verify (clone always verifies)
    QStringList skip;    // --skip ID[,ID…]: rows clone, apply and batch leave alone
    // apply
    bool check = false; // --check: read and compare, write nothing
    // batch
    QStringList ports; // --ports P1,P2,…
    QString targets;   // --targets FILE: TCP units, HOST[:PORT] [PASSWORD] per line
    QString report;    // --report out.csv
    int jobs = 1;      // --jobs N: units provisioned at the same time
    int unitTimeoutSecs = DefaultUnitTimeoutSecs; // --unit-timeout S: a unit's time bound
    bool applyFile = false; // --apply: each unit gets apply of --defs instead of write-all

    bool hasSerial() const { return !serialDevice.isEmpty(); }
    bool hasTcp() const { return !tcpHost.isEmpty(); }
};

struct CliParse {
    std::optional<CliOptions> options;
    QString error; // a usage error when options is empty
};

// Parses the arguments after the program name. Checks everything that can be checked
// without a file or a device.
CliParse ParseCommandLine(const QStringList &arguments);

// The language --lang names among ARGUMENTS (before any "--"), read ahead of every parse so the
// texts of any command, the listener's included, are in it; nothing when absent or not zh/en
// (which the command's parse then refuses with LanguageOptionError).
std::optional<Language> LanguageOption(const QStringList &arguments);
QString LanguageOptionError();

QString UsageText();
