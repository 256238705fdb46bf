/*
 * Puts the failure text in the result panel unless the read finished or gave no text.
 */
#include "app/readfailure.h"

#include "core/frontend.h"
#include "params/reading.h"

void ShowReadFailure(Frontend &ui, const ReadOutcome &outcome)
{
    if (outcome.code != ReadResult::Done && !outcome.text.isEmpty())
        ui.setResult(outcome.text);
}
