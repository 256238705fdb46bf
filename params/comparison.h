#pragma once

#include "params/reading.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The value a row should hold on the device: the bytes a write sent or would send.
struct ExpectedValue {
    QString caption;
    QString name;
    QByteArray bytes;
    QString text; // as the table shows it
};

// A row whose value on the device is not the expected one.
struct RowDifference {
    QString caption;
    QString name;
    std::optional<QByteArray> device; // empty: the device's reply did not carry the row
    QString deviceText;
    QByteArray expected;
    QString expectedText;
};

// What a comparison with the device found.
struct CompareOutcome {
    ReadOutcome read;
    int compared = 0;
    QList<RowDifference> differences;
    // The read worked and every compared row matched.
    bool ok() const { return read.ok() && differences.isEmpty(); }
};
