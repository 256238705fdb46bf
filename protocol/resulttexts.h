#pragma once

#include "core/frontend.h"

#include <QString>
#include <array>

// An operation's texts for the results 0, -1, -2, -3 and -4 and for the line's echo
// (FrameResult::Echo), in that order (UTF-8). An operation without an echo text shows its
// plain failure text (-1) for the echo. Every text is marked QT_TRANSLATE_NOOP("ResultTexts", …)
// where the table is written: ResultText translates it in that context when it is shown.
using ResultTexts = std::array<const char *, 6>;

// The text for a result, translated; empty for any other value.
QString ResultText(int result, const ResultTexts &texts);

// The result convention for such an operation: the result's text goes into the result panel
// (any other result leaves the panel as it is), then the panel's text is logged.
void ReportResult(Frontend &ui, int result, const ResultTexts &texts);
