#include "app/parameditorview.h"

#include "app/choicecombo.h"
#include "params/editboxinput.h"
#include "params/paramtable.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QValidator>

// Every change of the edit box's text, typed, pasted, dropped or from an input method, meets
// the row's mask and length (TakeEditBoxChange). It keeps the rules of the row last filled and
// is told each text the box shows, so the stretch that changed can be found. It holds no
// reference to the session: the box may still ask it while the window is taken down.
class EditBoxInput : public QValidator
{
public:
    using QValidator::QValidator;

    void rules(const EditorFill &fill) { rules_ = fill; }
    void showing(const QString &text) { shown_ = text; }

    State validate(QString &input, int &pos) const override
    {
        const std::optional<EditBoxText> taken = TakeEditBoxChange(rules_, shown_, input, pos);
        if (!taken)
            return Invalid;
        input = taken->text;
        pos = taken->cursor;
        return Acceptable;
    }

private:
    EditorFill rules_;
    QString shown_;
};

namespace
{
const QString EditBoxStyle = QStringLiteral("QLineEdit { background: rgb(217,217,217); border: none; }");
const QString ListStyle = QStringLiteral("QComboBox { background: rgb(223,223,223); }");

// A key that types a character: text, and no Ctrl, Alt or Meta with it.
bool typesCharacter(const QKeyEvent &key)
{
    return !key.text().isEmpty() && key.text().at(0).isPrint() &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}
} // namespace

ParamEditorView::ParamEditorView(QTableView &view, Session &session, QObject *parent)
    : QObject(parent), view_(view), viewport_(view.viewport()), session_(session)
{
    GEdit = new QLineEdit(view.viewport());
    GEdit->setObjectName(QStringLiteral("GEdit"));
    GEdit->setStyleSheet(EditBoxStyle);
    GEdit->hide();
    input_ = new EditBoxInput(GEdit);
    GEdit->setValidator(input_);
    // Shows the value last read even when it is none of the items.
    GComboBox = new ChoiceCombo(QStringLiteral("GComboBox"), {}, view.viewport());
    GComboBox->setStyleSheet(ListStyle);
    GComboBox->setFocusPolicy(Qt::ClickFocus);
    GComboBox->hide();
    GEdit->installEventFilter(this);
    GComboBox->installEventFilter(this);
    listText_ = GComboBox->lineEdit();
    listText_->installEventFilter(this);

    connect(GEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
        input_->showing(text);
        session_.EditTextChanged(selectedRow(), text);
    });
    // Only the mouse changes the list: its key presses are discarded in the filter.
    connect(GComboBox, &QComboBox::activated, this,
            [this](int index) { session_.CommitListChoice(selectedRow(), GComboBox->itemText(index)); });

    // The view's own events keep the editor over its row.
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &ParamEditorView::place);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, &ParamEditorView::place);
    connect(view.horizontalHeader(), &QHeaderView::sectionResized, this, &ParamEditorView::place);
    connect(view.verticalHeader(), &QHeaderView::sectionResized, this, &ParamEditorView::place);
    connect(view.model(), &QAbstractItemModel::modelReset, this, &ParamEditorView::hideEditor);
    connect(view.model(), &QAbstractItemModel::layoutChanged, this, &ParamEditorView::place);
    connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        filledSincePress_ = true;
        refill();
    });
    // Every click fills the editor, also on the row already selected (after a read hid it,
    // say); a click that moved the selection filled it already.
    connect(&view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() == selectedRow() && !filledSincePress_)
            refill();
    });
    // A double click moves the focus into the editor, filling it first when nothing shows.
    connect(&view, &QAbstractItemView::doubleClicked, this, [this] {
        if (!GEdit->isVisible() && !GComboBox->isVisible())
            refill();
        focusEditor();
    });
    viewport_->installEventFilter(this);
    view.installEventFilter(this);
}

int ParamEditorView::selectedRow() const
{
    const QModelIndex current = view_.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ParamEditorView::refill()
{
    const int row = selectedRow();
    if (row < 0) {
        hideEditor();
        return;
    }
    if (const std::optional<EditorFill> fill = session_.FillEditor(row))
        show(*fill);
}

void ParamEditorView::show(const EditorFill &fill)
{
    switch (fill.kind) {
    case EditorKind::None:
        hideEditor();
        return;
    case EditorKind::EditBox:
        keyPressedOnRow_ = -1;
        GComboBox->hide();
        // One step, so the editor sees one change notification it knows to come from the fill.
        // The value placed is the row's, whatever the mask: only what the person enters meets it.
        GEdit->setValidator(nullptr);
        GEdit->setText(fill.text);
        input_->rules(fill);
        GEdit->setValidator(input_);
        GEdit->show();
        break;
    case EditorKind::List: {
        keyPressedOnRow_ = -1;
        GEdit->hide();
        const QSignalBlocker quiet(GComboBox);
        GComboBox->clear();
        GComboBox->addItems(fill.items);
        GComboBox->setCurrentIndex(fill.selectedItem);
        if (!fill.text.isEmpty())
            GComboBox->setEditText(fill.text);
        GComboBox->show();
        break;
    }
    }
    place();
}

void ParamEditorView::place()
{
    const QModelIndex index = view_.model()->index(selectedRow(), ParamTable::DisplayValueColumn);
    QWidget *editor = GEdit->isVisible() ? static_cast<QWidget *>(GEdit) : GComboBox;
    if (!index.isValid() || !editor->isVisible())
        return;
    editor->setGeometry(view_.visualRect(index));
    editor->raise();
}

void ParamEditorView::hideEditor()
{
    keyPressedOnRow_ = -1;
    GEdit->hide();
    GComboBox->hide();
}

void ParamEditorView::clearEditBox()
{
    GEdit->clear();
}

void ParamEditorView::focusEditor()
{
    if (GEdit->isVisible())
        GEdit->setFocus();
    else if (GComboBox->isVisible())
        GComboBox->setFocus();
}

void ParamEditorView::cancelEdit()
{
    const int row = selectedRow();
    if (session_.CancelEdit(row))
        refill();
    view_.setFocus(Qt::OtherFocusReason);
}

bool ParamEditorView::tableKeyPressed(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // F2 and Enter move into the editor, keeping its value.
    if ((key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::NoModifier && (GEdit->isVisible() || GComboBox->isVisible())) {
        focusEditor();
        return true;
    }
    if (!GEdit->isVisible() || !typesCharacter(*key))
        return false;
    // Typing on the selected row starts editing its value with that key, which replaces it.
    GEdit->setFocus(Qt::OtherFocusReason);
    GEdit->selectAll();
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                    key->count());
    QCoreApplication::sendEvent(GEdit, &typed);
    return true;
}

bool ParamEditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GEdit) {
        const bool escape = (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
                            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
        if (escape) {
            // Escape is no edit: its release commits nothing.
            if (event->type() == QEvent::KeyPress)
                cancelEdit();
            return true;
        }
        // A key commits the box's text only when it was pressed and released in the box shown
        // for the selected row: a key that moved the selection (an arrow key) leaves the text of
        // the row it started on behind, and that text is nobody's choice for the next row.
        if (event->type() == QEvent::KeyPress)
            keyPressedOnRow_ = GEdit->isVisible() ? selectedRow() : -1;
        if (event->type() == QEvent::KeyRelease) {
            const int row = selectedRow();
            if (GEdit->isVisible() && row >= 0 && row == keyPressedOnRow_)
                session_.EditKeyReleased(row, GEdit->text());
        }
    } else if (watched == &view_) {
        if (event->type() == QEvent::KeyPress)
            return tableKeyPressed(event);
    } else if (watched == GComboBox || watched == listText_) {
        // The list changes with the mouse only; Escape takes its last choice back.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            cancelEdit();
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)
            return true;
    } else if (watched == viewport_ && event->type() == QEvent::Resize) {
        place();
    } else if (watched == viewport_ && event->type() == QEvent::MouseButtonPress) {
        filledSincePress_ = false;
    }
    return QObject::eventFilter(watched, event);
}
