#pragma once

#include "cli/comparisonoutput.h"
#include "params/comparing.h"
#include "params/writing.h"

#include <QStringList>
#include <optional>

class Session;

// The work on one unit that apply and the units of a batch share: rows written one write run
// each, so that a unit told to stop ends after the row it is writing, and the idempotent apply.

// A batch's parent asks a running unit to stop (SIGTERM to its process): it finishes the row it
// is writing, writes no more and reports what it did. Safe to call from a signal handler.
void RequestUnitStop();
bool UnitStopRequested();
// From now on SIGTERM calls RequestUnitStop instead of ending the process.
void StopAfterRowOnSigterm();

// A row to write, named as the results name it.
struct RowToWrite {
    QString caption;
    QString name;
    QString value; // as shown
};

// Rows written one after another.
struct RowByRowWrite {
    WriteOutcome outcome;
    bool stopped = false; // a stop was requested before every row was written
};

// Writes the rows of the current tables with these captions, each with the value it holds, one
// write run per row and in the order given. Ends early when a stop is requested, and after a
// row the unit did not answer (no reply, the link lost): the rows after it are not tried, and
// when the link is gone they say so (LinkLostText).
RowByRowWrite WriteRowByRow(Session &core, const QList<RowToWrite> &rows);

// What apply did to one unit.
struct ApplyOutcome {
    CompareOutcome compared;        // the unit against FILE, before anything was written; the rows
                                    // left out are neither counted nor among its differences
    QList<LeftOutRow> leftOut;      // the rows not compared (protected, skipped), with why
    QList<RowDifference> differing; // the rows that differ and are not skipped: those apply writes
    bool check = false;             // nothing was to be written
    RowByRowWrite written;
    std::optional<CompareOutcome> verified; // the written rows read back, when every one was acknowledged

    // The ids written (acknowledged); with check, those that would be.
    QStringList changed() const;
    // The unit ends equal to FILE in every row not skipped.
    bool ok() const;
};

// apply: reads the current tables and compares them with the loaded file's values (as diff
// does), then, unless check, writes the rows that differ but those in skip and reads them back.
// The tables keep the file's values throughout.
ApplyOutcome ApplyFile(Session &core, const QStringList &skip, bool check);
