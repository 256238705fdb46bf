#pragma once

#include <QObject>

class ChoiceCombo;
class EditBoxInput;
class QLineEdit;
class QTableView;
class QWidget;
class Session;
struct EditorFill;

// The in-place value editor over one parameter table: an edit box (GEdit) or a drop-down list
// (GComboBox) lying over the selected row's value column. It follows the row when the table
// scrolls, a column is resized or the rows change, driven by the view's own signals. What it
// shows and what an edit does are the session's editor's decisions; this only shows them.
// Typing on the selected row starts editing its value with that key, F2 or Enter moves into
// the editor; Escape in the editor puts the row back as it was when the editor was filled and
// returns to the table.
class ParamEditorView : public QObject
{
    Q_OBJECT
public:
    ParamEditorView(QTableView &view, Session &session, QObject *parent = nullptr);

    QLineEdit *GEdit = nullptr;
    ChoiceCombo *GComboBox = nullptr;

    // Fills the editor for the selected row (FillEditor).
    void refill();
    void hideEditor();
    // Empties the edit box's visible text (after an invalid write).
    void clearEditBox();
    // A double click on a row moves the focus into its editor.
    void focusEditor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(const EditorFill &fill);
    void place();
    int selectedRow() const;
    bool tableKeyPressed(QEvent *event);
    void cancelEdit();

    QTableView &view_;
    // Kept, so that events arriving while the view is being destroyed are told apart without
    // calling into it.
    QWidget *viewport_;
    Session &session_;
    EditBoxInput *input_ = nullptr; // the edit box's validator: text entering it meets the row's rules
    QLineEdit *listText_ = nullptr; // the list's text part, which has the focus in the list
    int keyPressedOnRow_ = -1;
    bool filledSincePress_ = false; // the selection moved, and filled the editor, since the last mouse press
                                    // // the row whose edit box a key went down in; -1 for none
};
