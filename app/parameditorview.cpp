#include "app/parameditorview.h"

#include "params/paramtable.h"
#include "session/session.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

namespace
{
const QString EditBoxStyle = QStringLiteral("QLineEdit { background: rgb(217,217,217); border: none; }");
const QString ListStyle = QStringLiteral("QComboBox { background: rgb(223,223,223); }");
} // namespace

ParamEditorView::ParamEditorView(QTableView &view, Session &session, QObject *parent)
    : QObject(parent), view_(view), viewport_(view.viewport()), session_(session)
{
    GEdit = new QLineEdit(view.viewport());
    GEdit->setObjectName(QStringLiteral("GEdit"));
    GEdit->setStyleSheet(EditBoxStyle);
    GEdit->hide();
    GComboBox = new QComboBox(view.viewport());
    GComboBox->setObjectName(QStringLiteral("GComboBox"));
    GComboBox->setStyleSheet(ListStyle);
    GComboBox->setFocusPolicy(Qt::ClickFocus);
    GComboBox->hide();
    GEdit->installEventFilter(this);
    GComboBox->installEventFilter(this);

    connect(GEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { session_.EditTextChanged(selectedRow(), text); });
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
    connect(view.selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ParamEditorView::refill);
    connect(&view, &QAbstractItemView::doubleClicked, this, &ParamEditorView::focusEditor);
    viewport_->installEventFilter(this);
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
        GComboBox->hide();
        // One step, so the editor sees one change notification it knows to come from the fill.
        GEdit->setText(fill.text);
        GEdit->show();
        break;
    case EditorKind::List: {
        GEdit->hide();
        const QSignalBlocker quiet(GComboBox);
        GComboBox->clear();
        GComboBox->addItems(fill.items);
        GComboBox->setCurrentIndex(fill.selectedItem);
        if (fill.selectedItem < 0)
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

bool ParamEditorView::editBoxKeyPressed(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // Shortcuts (select all, copy, paste…) are no typed characters.
    if (key->key() == Qt::Key_Backspace || key->text().isEmpty() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const EditorFill &fill = session_.editorFill();
    for (const QChar typed : key->text())
        if (!KeyAllowed(fill.allowedChars, typed))
            return true;
    QString after = GEdit->text();
    after.replace(GEdit->selectionStart() < 0 ? GEdit->cursorPosition() : GEdit->selectionStart(),
                  GEdit->selectedText().size(), key->text());
    return !FitsMaxLength(fill.maxLength, after);
}

bool ParamEditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GEdit) {
        if (event->type() == QEvent::KeyPress)
            return editBoxKeyPressed(event);
        if (event->type() == QEvent::KeyRelease)
            session_.EditKeyReleased(selectedRow(), GEdit->text());
    } else if (watched == GComboBox) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::Wheel)
            return true;
    } else if (watched == viewport_ && event->type() == QEvent::Resize) {
        place();
    }
    return QObject::eventFilter(watched, event);
}
