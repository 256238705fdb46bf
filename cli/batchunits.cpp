/*
 * Reads a targets text into TCP units, names units for reports, converts unit reports to and from
 * JSON, and writes them as CSV rows. ParseTargets stops at the first bad line and returns no units
 * with it. UnitFromJson reads what UnitJson writes; members that are missing or of the wrong type
 * keep their defaults. ReportLine escapes its text columns with CsvField in the same order as
 * ReportHeader.
 */
#include "cli/batchunits.h"

#include "core/hostporttext.h"

#include <QRegularExpression>

QString BatchUnit::name() const
{
    // A TCP unit is named by its host and port through HostPortText, a serial unit by its device.
    return port.isEmpty() ? HostPortText(host, tcpPort) : port;
}

TargetsParse ParseTargets(const QString &text, quint16 defaultPort)
{
    TargetsParse parse;
    // Splitting on '\n' alone leaves any '\r', and trimmed below removes it.
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        // A '#' anywhere ends the line, so a password cannot contain '#'.
        if (const qsizetype comment = line.indexOf(QLatin1Char('#')); comment >= 0)
            line.truncate(comment);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Drops every unit read so far and names the first bad line, counted from 1 with blank and
        // comment lines included.
        const auto fail = [&](const QString &why) {
            parse.units.clear();
            parse.error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return parse;
        };
        // The first run of blanks splits the address from the password, and the password keeps any
        // inner blanks: "unit1:9000  pass word" gives the address "unit1:9000" and the password
        // "pass word".
        const QRegularExpressionMatch blank = blanks.match(line);
        const QString address = blank.hasMatch() ? line.left(blank.capturedStart()) : line;
        const std::optional<HostPort> read = ReadHostPort(address, defaultPort);
        if (!read)
            return fail(QStringLiteral("\"%1\" is not HOST[:PORT]").arg(address));
        BatchUnit unit;
        unit.host = read->host;
        unit.tcpPort = read->port;
        if (blank.hasMatch())
            unit.password = line.mid(blank.capturedEnd());
        parse.units.append(unit);
    }
    // A text holding only comments or blank lines is also an error, with no line number.
    if (parse.units.isEmpty())
        parse.error = QStringLiteral("names no unit (one HOST[:PORT] [PASSWORD] per line)");
    return parse;
}

// ordered_json keeps the keys in this order. "changed" appears only when it is set, so an absent
// list and an empty one stay distinct.
nlohmann::ordered_json UnitJson(const UnitReport &r)
{
    const auto text = [](const QString &s) { return s.toStdString(); };
    nlohmann::ordered_json unit{
        {"port", text(r.port)},     {"imei", text(r.imei)},   {"version", text(r.version)},
        {"result", text(r.result)}, {"code", text(r.code)},   {"passed", r.passed},
        {"written", r.written},     {"differed", r.differed}, {"seconds", r.seconds}};
    if (r.changed) {
        nlohmann::ordered_json ids = nlohmann::ordered_json::array();
        for (const QString &id : *r.changed)
            ids.push_back(id.toStdString());
        unit["changed"] = ids;
    }
    return unit;
}

// Each member is read only when it has the expected JSON type. Non-string entries of "changed" are
// skipped.
UnitReport UnitFromJson(const nlohmann::json &unit)
{
    UnitReport r;
    if (!unit.is_object())
        return r;
    const auto text = [&unit](const char *key, QString &into) {
        if (const auto it = unit.find(key); it != unit.end() && it->is_string())
            into = QString::fromStdString(it->get<std::string>());
    };
    const auto number = [&unit](const char *key, int &into) {
        if (const auto it = unit.find(key); it != unit.end() && it->is_number_integer())
            into = it->get<int>();
    };
    text("port", r.port);
    text("imei", r.imei);
    text("version", r.version);
    text("result", r.result);
    text("code", r.code);
    number("written", r.written);
    number("differed", r.differed);
    if (const auto it = unit.find("passed"); it != unit.end() && it->is_boolean())
        r.passed = it->get<bool>();
    if (const auto it = unit.find("seconds"); it != unit.end() && it->is_number())
        r.seconds = it->get<double>();
    if (const auto it = unit.find("changed"); it != unit.end() && it->is_array()) {
        r.changed = QStringList();
        for (const auto &id : *it)
            if (id.is_string())
                r.changed->append(QString::fromStdString(id.get<std::string>()));
    }
    return r;
}

QString CsvField(const QString &text)
{
    // Only the first character is checked. A formula gets a ' in front and is then quoted in full,
    // so "=1+1" becomes "'=1+1" inside quotes, and inner quotes are doubled: a"b becomes "a""b".
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    const bool formula = !text.isEmpty() && formulaStarts.contains(text.front());
    if (!formula && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    const QString shown = formula ? QLatin1Char('\'') + text : text;
    return QLatin1Char('"') + QString(shown).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Numbers are not quoted, and seconds have two decimals, so 1.5 becomes "1.50".
QString ReportLine(const UnitReport &r)
{
    return QStringList{CsvField(r.port),
                       CsvField(r.imei),
                       CsvField(r.version),
                       CsvField(r.result),
                       QString::number(r.written),
                       QString::number(r.differed),
                       QString::number(r.seconds, 'f', 2)}
        .join(QLatin1Char(','));
}
