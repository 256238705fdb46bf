#pragma once

#include "params/paramrow.h"
#include "params/valuecheck.h"

#include <QString>
#include <QStringList>
#include <optional>

class Exchange;
class ParamTable;
struct ParamTables;

// Which control edits a row's value in place.
enum class EditorKind {
    None,    // no editor: a group row, the protected row, or no current table
    EditBox, // a single-line edit box
    List,    // a drop-down list, changed with the mouse only
};

// What the value editor shows for a row. The widget over the table only shows this.
struct EditorFill {
    EditorKind kind = EditorKind::None;
    int maxLength = 0;     // edit box: the most GBK bytes the text may take; 0 for no limit
    QString allowedChars;  // edit box: the characters typing may enter (case-sensitive); empty for any
    QStringList items;     // list: its items in order
    int selectedItem = -1; // list: the item to select; -1 for none
    QString text;          // the edit box's text, or the text the list shows
};

// The editor of a built-in parameter as the catalogue describes it, chosen by the low 8 bits
// of its ParamId; kind None for an id outside the catalogue. The text is left empty.
EditorFill BuiltinEditor(quint16 id);

// Which control edits the row, as FillEditor decides it (a list OnList that cannot be read
// gives an edit box); None for a group row. The protected row is not looked at here.
EditorKind EditorKindOf(const ParamRow &row);

// The key filter of the edit box: with a set of allowed characters, a typed character outside
// it is discarded (control characters too); backspace always passes.
bool KeyAllowed(const QString &allowedChars, QChar typed);
// Whether a text fits the edit box's maximum length, counted in GBK bytes as the device sees them.
bool FitsMaxLength(int maxLength, const QString &text);

// The value editor's logic, without widgets. It fills the editor for the selected row of the
// current table and turns the user's changes into the row's values, marking the row pending.
//
// The widget calls FillEditor when a row is selected and shows the result; it applies an edit
// box fill by setting the box's text to fill.text in one step. Every change of the box's text,
// the user's and the program's, goes to EditTextChanged; every key released in the box to
// EditKeyReleased; an item chosen with the mouse to CommitListChoice. Rows are indexes into the
// current table (-1: none selected). Errors in a row's OnList and OnGet are shown as messages.
class ParamEditor
{
public:
    ParamEditor(Exchange &ex, ParamTables &tables);

    // Fills the editor for the row at index of the current table. Nothing (the editor stays as
    // it is) when there is a current table without such a row.
    std::optional<EditorFill> FillEditor(int index);
    const EditorFill &fill() const { return fill_; }
    // The next change notification of the edit box comes from the fill placing its text, and is
    // no edit. Set only when placing the text changes what the box shows.
    bool FillingEditor() const { return fillingEditor_; }

    // The edit box's text changed: an edit unless the fill caused it; an empty text commits nothing.
    void EditTextChanged(int row, const QString &text);
    // A key was released in the edit box: commits the box's present text, whatever the key was.
    void EditKeyReleased(int row, const QString &text);
    // Marks the row pending, then converts the text into it (nothing for a row the edit box
    // does not edit: a list row, a group row): a file row through its OnSet, a
    // built-in row keeps the text for the typed encoder of the write. A text equal to the shown
    // value changes nothing, so a key that edited nothing never replaces the bytes a value came
    // with. A text that does not convert leaves the row as it was (still pending).
    void CommitEdit(int row, const QString &text);
    // An item chosen in the list (nothing for a row no list edits): the row pending, and its values from the
    // chosen name (a file row's OnList table, the last matching name winning) or kept as the text (a built-in
    // row).
    void CommitListChoice(int row, const QString &text);
    // Escape in the editor: the row gets back the values and the pending mark it had when the
    // editor was last filled for it. False when the editor was filled for another row since,
    // or the row is gone; then nothing changes. The caller fills the editor again.
    bool CancelEdit(int row);

    // The check of a text for the row with this caption in the current table, as the row's
    // editor and codec would take it: refused with a reason, or accepted with the row's values
    // and the bytes it will be written with. A file row's OnSet runs here, once; a text equal
    // to the shown value keeps the row's bytes, as a commit does. Nothing changes and nothing
    // is shown; the editor's fill stays as it is.
    ValueCheck CheckValue(const QString &caption, const QString &text);
    // Applies an accepted text: the row pending, and its values those the check gave.
    void ApplyValue(const AcceptedValue &value);

private:
    // The editor a row gets, without its text: a list's items and selection, an edit box's
    // limits. A list OnList that cannot be used gives an edit box, and its error in listError.
    EditorFill editorOf(const ParamRow &row, QString *listError);
    // The editor kind of the row at index of the current table; None for no such row.
    EditorKind editorKindAt(int index) const;
    // The selected row of the current table, made pending; null for none, a group row or the
    // protected row.
    ParamTable *pendingSelectedRow(int row, ParamRow *selected);

    Exchange &ex_;
    ParamTables &tables_;
    EditorFill fill_;
    // The row the editor was last filled for, as it was then.
    struct EditStart {
        int index = -1;
        ParamRow row;
        bool pending = false;
    };
    std::optional<EditStart> start_;
    bool fillingEditor_ = false;
    QString editText_; // what the edit box shows, as its change notifications told
};
