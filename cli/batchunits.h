#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>

// The units of a batch and its report, apart from running them.

// One unit of a batch: a serial port of --ports, or a TCP maintenance address of --targets.
struct BatchUnit {
    QString port;                    // the serial device; empty for a TCP unit
    QString host;                    // the TCP host; empty for a serial unit
    quint16 tcpPort = 0;             // the TCP port
    std::optional<QString> password; // from the targets file; none: --password or the default
    // How the report names it: the port, or HOST:PORT.
    QString name() const;
};

// What the targets file gave: the units in order, or the first line that is no target.
struct TargetsParse {
    QList<BatchUnit> units;
    QString error; // "line N: …"; empty when every line was read
};

// A targets file: one unit per line, HOST[:PORT] (port defaultPort when left out), then
// optionally blanks and the password (the rest of the line); "#" starts a comment, to the end of
// the line; blank lines are skipped.
TargetsParse ParseTargets(const QString &text, quint16 defaultPort);

// What became of one unit, as the report's row and the JSON's unit.
struct UnitReport {
    QString port;
    QString imei;
    QString version;
    QString result;
    QString code = QStringLiteral("ok"); // the stable word for how the unit ended (the JSON's "code")
    int written = 0;
    int differed = 0;
    double seconds = 0;
    bool passed = false;
    std::optional<QStringList> changed; // batch --apply: the ids written
};

// The unit as JSON, and back (a unit's process reports in this form). Missing members keep
// their defaults.
nlohmann::ordered_json UnitJson(const UnitReport &report);
UnitReport UnitFromJson(const nlohmann::json &unit);

// A CSV field: quoted when it holds a comma, a quote or a line break; a field that a
// spreadsheet would take for a formula (beginning with =, +, -, @, a tab or a carriage return)
// is quoted with a ' before it, so it shows as text and never runs.
QString CsvField(const QString &text);
inline const QString ReportHeader = QStringLiteral("port,imei,version,result,written,differed,seconds");
QString ReportLine(const UnitReport &report);
