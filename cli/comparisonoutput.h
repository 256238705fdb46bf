#pragma once

#include "params/comparing.h"

#include <nlohmann/json.hpp>

class CliSession;
class Session;

// A row of the current table that a comparison leaves out, and why: "protected" (the protected
// row below its access level), "skipped" (--skip) or "no-value" (a built-in text that does not
// encode). A row left out is neither compared nor counted.
struct LeftOutRow {
    QString id;
    QString name;
    const char *reason;
};
QList<LeftOutRow> LeftOutRows(Session &core, const QStringList &skip = {});
// How many of them the comparison would otherwise have compared: the skipped ones.
qsizetype SkippedCount(const QList<LeftOutRow> &rows);
// [{"id","name","reason"}…]
nlohmann::ordered_json LeftOutJson(const QList<LeftOutRow> &rows);
// "not compared: 0091 (protected at this access level), 0030 (skipped)"; empty for none.
QString LeftOutText(const QList<LeftOutRow> &rows);

// The differing rows as JSON: [{"id","name","device",<expectedKey>}…]; "device" is null for a
// row the device's reply did not carry.
nlohmann::ordered_json DifferencesJson(const CompareOutcome &outcome, const char *expectedKey);
// One DifferenceLine per differing row on stdout, control characters escaped.
void PrintDifferences(CliSession &session, const CompareOutcome &outcome, const QString &expectedLabel);
// What went wrong: the read's text when the read failed, else the verdict of the result panel.
QString ComparisonText(CliSession &session, const CompareOutcome &outcome);
// The run's code for a comparison: the read's failure, "differs" or "ok".
const char *ComparisonCode(const CompareOutcome &outcome);
