#pragma once

#include <QString>
#include <optional>

struct EditorFill;

// The edit box's text after a change, and where its cursor then stands.
struct EditBoxText {
    QString text;
    int cursor = 0;
};

// Text entering the edit box, whichever way it comes (typed, pasted, dropped, from an input
// method), meets the same rules as a typed key: a character outside the box's allowed set is
// left out, and the text is cut where the next character would take the whole text past the
// maximum length in GBK bytes. Only the entering text is filtered and cut: what the box
// already showed (a value read from the device) stays as it is.
//
// inserted replaces removed characters at position at of before. Nothing: the edit is refused
// whole (text entered and none of it taken), the box keeps its text and selection.
std::optional<EditBoxText> InsertIntoEditBox(const EditorFill &fill, const QString &before, int at,
                                             int removed, const QString &inserted);

// A change of the box's text from before to after, cursor standing in after, as the editor
// takes it: the changed stretch is found and put through InsertIntoEditBox. A change that
// removes text only is taken as it is.
std::optional<EditBoxText> TakeEditBoxChange(const EditorFill &fill, const QString &before,
                                             const QString &after, int cursor);
