#pragma once

class Frontend;
struct ReadOutcome;

// The core ends every read with "[参数读取完毕]" in the result panel; after a failed read the
// panel shows the failure instead, as the log pane does, so it never reports a success.
void ShowReadFailure(Frontend &ui, const ReadOutcome &outcome);
