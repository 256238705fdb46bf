/*
 * Writes parameter values given as "ID=VALUE" arguments as one all-or-nothing batch. Every text is
 * checked before any row changes; only when all of them pass are they applied and sent by the
 * ordinary write run.
 */
#include "params/assignments.h"

#include "params/editorlogic.h"

ValueAssignment AssignmentFromArgument(const QString &argument)
{
    // The split is at the first "=", so "0030=a=b" gives id "0030" and text "a=b".
    const qsizetype eq = argument.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {argument, QString()};
    return {argument.left(eq), argument.mid(eq + 1)};
}

AssignmentsOutcome WriteAssignments(Exchange &ex, ParamTables &tables, ParamEditor &editor,
                                    const QList<ValueAssignment> &assignments, const WriteHooks &hooks)
{
    AssignmentsOutcome outcome;
    QList<AcceptedValue> accepted;
    for (const ValueAssignment &assignment : assignments) {
        const ValueCheck check = editor.CheckValue(assignment.id, assignment.text);
        if (check.ok())
            accepted.append(check.accepted);
        else
            outcome.refusals.append(*check.refusal);
    }
    // On refusal, written stays default-constructed, because nothing was sent.
    if (!outcome.accepted())
        return outcome;
    for (const AcceptedValue &value : accepted)
        editor.ApplyValue(value);
    outcome.written = WritePendingParams(ex, tables, hooks);
    return outcome;
}
