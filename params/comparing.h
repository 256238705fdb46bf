#pragma once

#include "core/translatabletext.h"
#include "params/comparison.h"
#include "params/reading.h"
#include "params/writing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct AppState;
class Frontend;

// How the lines name the expected side: after a write, and against a table or file.
//: names the expected side of a read-back check's line: "written value=HEX:…"
inline constexpr TranslatableText VerifyExpectedLabel{"Comparison",
                                                      QT_TRANSLATE_NOOP("Comparison", "写入值")};
//: names the expected side of a comparison's line: "file value=HEX:…"
inline constexpr TranslatableText DiffExpectedLabel{"Comparison", QT_TRANSLATE_NOOP("Comparison", "文件值")};

// What writing the current tables as they stand would send, row by row (what "批量写参数" sends
// for the main table): group rows, the protected row below its access level and built-in
// texts that do not encode are left out.
QList<ExpectedValue> TableValues(ParamTables &tables, const AppState &state);
// The rows a write run had acknowledged, with the bytes it sent.
QList<ExpectedValue> WrittenValues(const WriteOutcome &written);

// Reads the current tables from the device and compares each expected row with what the device
// holds. The tables keep the values they had: a later write never sends the device's own
// values back. Nothing is compared when the read fails.
CompareOutcome CompareWithDevice(Exchange &ex, ParamTables &tables, const QList<ExpectedValue> &expected,
                                 const HideEditorHook &hideEditor = {});

// One difference as a line: ID, name, the device's value, the expected value, tab-separated;
// a value is its hex bytes followed by its shown text in parentheses.
QString DifferenceLine(const RowDifference &difference, const QString &expectedLabel);
// A value in the form the lines use, "HEX:0A0B (text)"; "(none)" when the device gave none.
QString ValueText(const std::optional<QByteArray> &bytes, const QString &text);

// Puts a comparison in the log pane (one line per differing row) and its verdict in the result
// panel. label names the expected side ("写入值" after a write, "文件值" for a file).
void ReportComparison(Frontend &ui, const CompareOutcome &outcome, const QString &title,
                      const QString &expectedLabel);
