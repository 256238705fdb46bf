#pragma once

#include "params/comparing.h"

#include <nlohmann/json.hpp>

class CliSession;

// The differing rows as JSON: [{"id","name","device",<expectedKey>}…]; "device" is null for a
// row the device's reply did not carry.
nlohmann::ordered_json DifferencesJson(const CompareOutcome &outcome, const char *expectedKey);
// One DifferenceLine per differing row on stdout, control characters escaped.
void PrintDifferences(CliSession &session, const CompareOutcome &outcome, const QString &expectedLabel);
// What went wrong: the read's text when the read failed, else the verdict of the result panel.
QString ComparisonText(CliSession &session, const CompareOutcome &outcome);
// The run's code for a comparison: the read's failure, "differs" or "ok".
const char *ComparisonCode(const CompareOutcome &outcome);
