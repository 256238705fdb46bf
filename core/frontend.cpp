/*
 * Sets the result panel, then logs result() back rather than the given text.
 */
#include "core/frontend.h"

Frontend::~Frontend() = default;

void Frontend::report(const QString &text)
{
    setResult(text);
    addLog(result());
}
