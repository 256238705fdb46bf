#pragma once

#include "params/valuecheck.h"
#include "params/writing.h"

#include <QList>
#include <QString>
#include <QStringList>

class Exchange;
class ParamEditor;
struct ParamTables;

// One value to write, named by its row's id: "0030=12345678" on a command line.
struct ValueAssignment {
    QString id;
    QString text;
};

// "ID=VALUE" split at the first "="; an argument without one is an id with an empty value.
ValueAssignment AssignmentFromArgument(const QString &argument);

// What writing values by id did: the refusals (then nothing was changed or sent), or the
// write run's rows.
struct AssignmentsOutcome {
    QList<ValueRefusal> refusals;
    WriteOutcome written;
    bool accepted() const { return refusals.isEmpty(); }
};

// Checks every text for its row of the current table (ParamEditor::CheckValue) before anything
// is changed: one refusal and nothing is applied or sent, every refusal returned. Otherwise
// applies each accepted text (the rows pending, with the bytes the check gave them) and runs
// the write run of "设置" (WritePendingParams).
AssignmentsOutcome WriteAssignments(Exchange &ex, ParamTables &tables, ParamEditor &editor,
                                    const QList<ValueAssignment> &assignments, const WriteHooks &hooks = {});
